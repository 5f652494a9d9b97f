#!/usr/bin/env python3
"""Installs the build into a temporary prefix and checks every installed file with the
Debian tools that read them, runs the installed program, opens a file through the desktop
entry, then builds the Debian package and lints it.

usage: install_test.py BUILD_DIR SOURCE_DIR VERSION CMAKE CPACK [TEST_NAME...]
"""
import glob, gzip, os, re, shutil, struct, subprocess, sys, sysconfig, tempfile, time, unittest
import xml.etree.ElementTree as ET

BUILD, SOURCE, VERSION, CMAKE, CPACK = sys.argv[1:6] if len(sys.argv) >= 6 else (None,) * 5
APP_ID = "org.pemberlane.zelto"
MIME_NS = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
ICON_SIZES = (16, 32, 48, 64, 128, 256)
# What `cmake --install` puts under the prefix, and nothing else.
INSTALLED = {
    "bin/zelto",
    "share/applications/%s.desktop" % APP_ID,
    "share/metainfo/%s.metainfo.xml" % APP_ID,
    "share/mime/packages/zelto.xml",
    "share/man/man1/zelto.1",
    "share/doc/zelto/home.html",
    "share/doc/zelto/copyright",
    "share/doc/zelto/changelog.gz",
    "share/icons/hicolor/scalable/apps/zelto.svg",
} | {"share/icons/hicolor/%dx%d/apps/zelto.png" % (s, s) for s in ICON_SIZES}
# The Python module and its papers, when the build made it: the package python3-zelto.
PYTHON_MODULE = "lib/python3/dist-packages/zelto%s" % sysconfig.get_config_var("EXT_SUFFIX")
PYTHON_INSTALLED = {PYTHON_MODULE, "share/doc/python3-zelto/copyright", "share/doc/python3-zelto/changelog.gz"}
WITH_PYTHON = BUILD is not None and os.path.exists(os.path.join(BUILD, "python", os.path.basename(PYTHON_MODULE)))
# A sample of each type Zelto opens, and the type the desktop must see in it.
SAMPLES = [
    ("water.xya", "0 0 0.117 O\n0 0.757 -0.469 H\n", "application/x-zelto-atoms"),
    ("view.zlp", "--- Parameter file for Zelto ---\r\n", "application/x-zelto-parameters"),
    ("water.xyz", "3\nwater\nO 0 0 0.117\n", "chemical/x-xyz"),
    ("water.extxyz", "3\nProperties=species:S:1:pos:R:3\nO 0 0 0.117\n", "chemical/x-extxyz"),
    ("crambin.pdb", "HEADER    PLANT PROTEIN\nATOM      1  N   THR A   1\n", "chemical/x-pdb"),
    ("pdb1crn.ent", "ATOM      1  N   THR A   1      17.047  14.099   3.625\n", "chemical/x-pdb"),
    ("nacl.cif", "data_NaCl\n_cell_length_a 5.64\n", "chemical/x-cif"),
    ("1crn.mmcif", "data_1CRN\n_entry.id 1CRN\n", "chemical/x-mmcif"),
    ("run.lammpstrj", "ITEM: TIMESTEP\n0\n", "chemical/x-lammps-dump"),
    ("run.dump", "ITEM: TIMESTEP\n0\n", "chemical/x-lammps-dump"),
    ("POSCAR", "Si\n1.0\n", "chemical/x-vasp-poscar"),
    ("CONTCAR", "Si\n1.0\n", "chemical/x-vasp-poscar"),
    ("si.vasp", "Si\n1.0\n", "chemical/x-vasp-poscar"),
    ("si.poscar", "Si\n1.0\n", "chemical/x-vasp-poscar"),
    ("box.gro", "box\n    1\n", "chemical/x-gro"),
]
ATOMS = "# four atoms\n0 0 0 Si\n1.5 0 0 O\n0 1.5 0 O\n0 0 1.5 Si\n"


def run(args, check=True, **kw):
    p = subprocess.run(args, capture_output=True, text=True, stdin=subprocess.DEVNULL, **kw)
    if check and p.returncode != 0:
        raise AssertionError("%s exited %d:\n%s%s" % (" ".join(args), p.returncode, p.stdout, p.stderr))
    return p


def without_display():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env


def desktop_entry(path):
    fields = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                fields[key] = value
    return fields


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="zelto-install.")
        cls.prefix = os.path.join(cls.tmp, "usr")
        run([CMAKE, "--install", BUILD, "--prefix", cls.prefix])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_installs_exactly_the_expected_files(self):
        found = {os.path.relpath(os.path.join(d, f), self.prefix) for d, _, files in os.walk(self.prefix) for f in files}
        self.assertEqual(found, INSTALLED | (PYTHON_INSTALLED if WITH_PYTHON else set()))
        self.assertTrue(os.access(self.path("bin/zelto"), os.X_OK))
        with open(self.path("share/doc/zelto/home.html"), "rb") as got, open(os.path.join(SOURCE, "man/home.html"), "rb") as want:
            self.assertEqual(got.read(), want.read())

    def test_desktop_entry_is_valid_and_opens_one_file(self):
        desktop = self.path("share/applications/%s.desktop" % APP_ID)
        p = run(["desktop-file-validate", desktop])
        self.assertEqual(p.stdout + p.stderr, "")
        entry = desktop_entry(desktop)
        self.assertEqual(entry["Exec"], "zelto %f")
        self.assertEqual(entry["Icon"], "zelto")

    def test_metainfo_is_valid_and_names_the_same_types(self):
        metainfo = self.path("share/metainfo/%s.metainfo.xml" % APP_ID)
        run(["appstreamcli", "validate", "--no-net", metainfo])
        component = ET.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), APP_ID + ".desktop")
        self.assertEqual(component.findtext("provides/binary"), "zelto")
        desktop_types = desktop_entry(self.path("share/applications/%s.desktop" % APP_ID))["MimeType"].rstrip(";").split(";")
        self.assertEqual([m.text for m in component.findall("provides/mediatype")], desktop_types)

    def test_file_types_are_declared_and_recognised(self):
        mime_xml = self.path("share/mime/packages/zelto.xml")
        run(["xmllint", "--noout", mime_xml])
        declared = [t.get("type") for t in ET.parse(mime_xml).getroot().findall("m:mime-type", MIME_NS)]
        desktop_types = desktop_entry(self.path("share/applications/%s.desktop" % APP_ID))["MimeType"].rstrip(";").split(";")
        # Every type the entry opens is declared here; the parameter file is read from the
        # menu, never opened as data.
        self.assertEqual(set(declared) - set(desktop_types), {"application/x-zelto-parameters"})
        self.assertEqual(set(desktop_types) - set(declared), set())
        # None of them is already shared-mime-info's.
        system = ET.parse("/usr/share/mime/packages/freedesktop.org.xml").getroot()
        self.assertEqual({t.get("type") for t in system.findall("m:mime-type", MIME_NS)} & set(declared), set())

        # The database built from shared-mime-info's types and ours tells each sample's type.
        mime_dir = os.path.join(self.tmp, "data", "mime")
        os.makedirs(os.path.join(mime_dir, "packages"))
        shutil.copy("/usr/share/mime/packages/freedesktop.org.xml", os.path.join(mime_dir, "packages"))
        shutil.copy(mime_xml, os.path.join(mime_dir, "packages"))
        env = dict(os.environ, XDG_DATA_DIRS=os.path.join(self.tmp, "data"), XDG_DATA_HOME=os.path.join(self.tmp, "none"))
        p = run(["update-mime-database", mime_dir], env=env)
        self.assertEqual(p.stderr, "")
        samples = os.path.join(self.tmp, "samples")
        os.makedirs(samples)
        for name, content, want in SAMPLES:
            with self.subTest(name):
                with open(os.path.join(samples, name), "w") as f:
                    f.write(content)
                p = run(["gio", "info", "--attributes=standard::content-type", os.path.join(samples, name)], env=env)
                self.assertIn("standard::content-type: %s\n" % want, p.stdout)

    def test_icons_have_their_sizes(self):
        for size in ICON_SIZES:
            self.assertEqual(png_size(self.path("share/icons/hicolor/%dx%d/apps/zelto.png" % (size, size))), (size, size))
        svg = self.path("share/icons/hicolor/scalable/apps/zelto.svg")
        run(["xmllint", "--noout", svg])
        self.assertEqual(ET.parse(svg).getroot().tag, "{http://www.w3.org/2000/svg}svg")

    def test_man_page_is_clean_and_names_every_option(self):
        page = self.path("share/man/man1/zelto.1")
        p = run(["groff", "-man", "-ww", "-z", page])
        self.assertEqual(p.stdout + p.stderr, "")
        shown = run(["man", "-l", page], env=dict(os.environ, MANWIDTH="80", LC_ALL="C")).stdout
        shown = re.sub(r".\x08", "", shown)  # no overstrike
        self.assertIn("Zelto %s" % VERSION, shown)
        for section in ("SYNOPSIS", "OPTIONS", "FILE FORMATS", "EXIT STATUS", "DIAGNOSTICS", "ENVIRONMENT", "FILES", "EXAMPLES"):
            self.assertRegex(shown, r"\n%s\n" % section)
        usage = run([self.path("bin/zelto"), "--help"], env=without_display()).stdout
        options = set(re.findall(r"^  (--[a-z-]+)", usage, re.M)) | {"--help", "-h", "--version"}
        self.assertGreater(len(options), 3)
        for option in sorted(options):
            self.assertRegex(shown, r"\n {7}[^\n]*(?<![\w-])%s\b" % re.escape(option), "%s is not described" % option)

    def test_installed_program_runs_without_a_display(self):
        p = run([self.path("bin/zelto"), "--version"], env=without_display())
        self.assertEqual(p.stdout, "zelto %s\n" % VERSION)
        work = os.path.join(self.tmp, "work")
        os.makedirs(work)
        with open(os.path.join(work, "atoms.xyz"), "w") as f:
            f.write(ATOMS)
        p = run([self.path("bin/zelto"), "--axes", "--export", "pic.eps", "atoms.xyz"], cwd=work, env=without_display())
        self.assertEqual(p.stderr, "")
        with open(os.path.join(work, "pic.eps"), "rb") as f:
            self.assertTrue(f.read().startswith(b"%!PS-Adobe-3.0 EPSF-3.0\r\n%%Title:pic.eps\r\n"))

    @unittest.skipUnless(WITH_PYTHON, "the build has no Python module")
    def test_installed_python_module_imports_and_draws(self):
        work = os.path.join(self.tmp, "python")
        os.makedirs(work)
        with open(os.path.join(work, "atoms.xyz"), "w") as f:
            f.write(ATOMS)
        script = ("import zelto; f = zelto.read('atoms.xyz'); zelto.render(f, 'pic.png'); "
                  "print(zelto.__file__, len(f))")
        p = run(["/usr/bin/python3", "-c", script], cwd=work,
                env=dict(without_display(), PYTHONPATH=self.path("lib/python3/dist-packages")))
        self.assertEqual(p.stdout, "%s 4\n" % self.path(PYTHON_MODULE))
        self.assertTrue(os.path.getsize(os.path.join(work, "pic.png")) > 0)
        # No window library is loaded with the module.
        ldd = run(["ldd", self.path(PYTHON_MODULE)]).stdout
        self.assertNotIn("libQt", ldd)

    def test_desktop_entry_opens_the_file_as_data(self):
        # The desktop's own launcher expands %f; the window shows the loaded file's name
        # in its title.
        data = os.path.join(self.tmp, "opened from the desktop.xyz")
        with open(data, "w") as f:
            f.write(ATOMS)
        script = os.path.join(self.tmp, "launch.sh")
        with open(script, "w") as f:
            f.write("""set -e
gio launch "$1" "$2"
for i in $(seq 100); do
  window=$(xwininfo -root -tree | grep -F -- "\\"$2  - Zelto\\"" | awk '{print $1}' || true)
  if [ -n "$window" ]; then break; fi
  sleep 0.2
done
[ -n "$window" ] || { echo "no window titled with the file"; xwininfo -root -tree; exit 1; }
pid=$(xprop -id "$window" _NET_WM_PID | awk '{print $3}')
kill "$pid"
""")
        env = dict(without_display(), PATH=self.path("bin") + os.pathsep + os.environ["PATH"],
                   XDG_CONFIG_HOME=os.path.join(self.tmp, "config"), QT_QPA_PLATFORM="xcb")
        run(["xvfb-run", "-a", "sh", script, self.path("share/applications/%s.desktop" % APP_ID), data], env=env, timeout=120)


class Package(unittest.TestCase):
    def test_debian_package_has_its_fields_and_files_and_passes_lintian(self):
        tmp = tempfile.mkdtemp(prefix="zelto-package.")
        try:
            run([CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", tmp], cwd=BUILD)
            arch = run(["dpkg", "--print-architecture"]).stdout.strip()
            deb = os.path.join(tmp, "zelto_%s_%s.deb" % (VERSION, arch))
            fields = {name: run(["dpkg-deb", "--field", deb, name]).stdout.strip()
                      for name in ("Package", "Version", "Architecture", "Maintainer", "Section", "Depends")}
            self.assertEqual(fields["Package"], "zelto")
            self.assertEqual(fields["Version"], VERSION)
            self.assertEqual(fields["Architecture"], arch)
            self.assertEqual(fields["Section"], "science")
            self.assertRegex(fields["Maintainer"], r"^[^<>]+ <[^<>@]+@[^<>@]+>$")
            for library in ("libc6", "libqt6widgets6", "libqt6core6"):  # found by dpkg-shlibdeps
                self.assertRegex(fields["Depends"], r"(^|, )%s \(>= " % library)

            listing = run(["dpkg-deb", "--contents", deb]).stdout
            files = {line.split()[-1][len("./usr/"):] for line in listing.splitlines() if not line.startswith("d")}
            want = {f if f != "share/man/man1/zelto.1" else f + ".gz" for f in INSTALLED}
            self.assertEqual(files, want)
            if WITH_PYTHON:
                self.check_python_package(tmp, arch)

            unpacked = os.path.join(tmp, "root")
            run(["dpkg-deb", "--extract", deb, unpacked])
            with gzip.open(os.path.join(unpacked, "usr/share/doc/zelto/changelog.gz"), "rt") as f:
                self.assertTrue(f.readline().startswith("zelto (%s) " % VERSION), "changelog has no entry for this version")
            self.assertEqual(run([os.path.join(unpacked, "usr/bin/zelto"), "--version"], env=without_display()).stdout,
                             "zelto %s\n" % VERSION)

            # Exit status 2: a tag of severity error; 1: lintian itself failed.
            p = run(["lintian", "--fail-on", "error", "--no-tag-display-limit", deb], check=False)
            tags = [line for line in p.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
            if tags:
                print("lintian:\n" + "\n".join(tags))
            self.assertEqual([t for t in tags if t.startswith("E: ")], [])
            self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
        finally:
            shutil.rmtree(tmp, ignore_errors=True)

    def check_python_package(self, tmp, arch):
        deb = os.path.join(tmp, "python3-zelto_%s_%s.deb" % (VERSION, arch))
        fields = {name: run(["dpkg-deb", "--field", deb, name]).stdout.strip()
                  for name in ("Package", "Version", "Section", "Depends")}
        self.assertEqual(fields["Package"], "python3-zelto")
        self.assertEqual(fields["Version"], VERSION)
        self.assertEqual(fields["Section"], "python")
        for dependency in ("python3 (>= ", "python3-numpy", "libc6 (>= "):
            self.assertIn(dependency, fields["Depends"])
        self.assertNotIn("libqt6", fields["Depends"])
        listing = run(["dpkg-deb", "--contents", deb]).stdout
        files = {line.split()[-1][len("./usr/"):] for line in listing.splitlines() if not line.startswith("d")}
        self.assertEqual(files, PYTHON_INSTALLED)
        root = os.path.join(tmp, "python-root")
        run(["dpkg-deb", "--extract", deb, root])
        p = run(["/usr/bin/python3", "-c", "import zelto; print(zelto.__version__)"],
                env=dict(without_display(), PYTHONPATH=os.path.join(root, "usr/lib/python3/dist-packages")))
        self.assertEqual(p.stdout, VERSION + "\n")
        p = run(["lintian", "--fail-on", "error", "--no-tag-display-limit", deb], check=False)
        tags = [line for line in p.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
        if tags:
            print("lintian (python3-zelto):\n" + "\n".join(tags))
        self.assertEqual([t for t in tags if t.startswith("E: ")], [])
        self.assertEqual(p.returncode, 0, p.stdout + p.stderr)


if __name__ == "__main__":
    if VERSION is None:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        sys.exit(2)
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
