#!/usr/bin/python3
"""The zelto Python module with Debian's python3, numpy and ASE: frames equal ASE's reading
of the real-program fixtures, pictures equal the command line's bytes, bad input raises the
documented errors, the interpreter lock is released while drawing, and the examples run.

usage: python_module_test.py MODULE_DIR ZELTO SOURCE_DIR [TEST_NAME...]
"""
import os, shutil, subprocess, sys, tempfile, threading, time, unittest, warnings

MODULE_DIR, ZELTO, SOURCE = (os.path.abspath(a) for a in sys.argv[1:4]) if len(sys.argv) >= 4 else (None,) * 3
sys.path.insert(0, MODULE_DIR or ".")
import numpy as np
import ase, ase.io
import zelto

DATA = os.path.join(SOURCE or ".", "tests", "data", "formats")


def fixture(name):
    return os.path.join(DATA, name)


# Fixture, ASE's format for it, whether ASE's symbols are the file's labels, whether ASE
# and Zelto read the same cell.
AGREEING_WITH_ASE = [
    ("plain.xyz", "xyz", True, False),
    ("molecules.extxyz", "extxyz", True, True),
    ("numbers.extxyz", "extxyz", True, True),
    ("POSCAR", "vasp", True, True),
    ("CONTCAR_vasp4", "vasp", True, True),
    ("LFP_POSCAR_e", "vasp", True, True),
    ("cartesian.vasp", "vasp", True, True),
    ("li_ase.cif", "cif", True, True),
    ("monoclinic_hm.cif", "cif", True, True),
    ("rutile_symops.cif", "cif", True, True),
    ("cu_ase.pdb", "proteindatabank", True, True),
    ("water_wrap.pdb", "proteindatabank", True, True),
    ("ethane_obabel.pdb", "proteindatabank", True, False),
    ("water_triclinic.gro", "gromacs", True, True),
    ("ions.gro", "gromacs", False, True),
    ("dump.melt", "lammps-dump-text", False, True),
    ("tric.lammpstrj", "lammps-dump-text", False, True),
    ("tric_scaled.lammpstrj", "lammps-dump-text", True, True),
]


class Reading(unittest.TestCase):
    def test_frames_equal_ase_reading_of_the_fixtures(self):
        for name, ase_format, same_labels, same_cell in AGREEING_WITH_ASE:
            with self.subTest(name):
                ours = zelto.Trajectory(fixture(name))
                theirs = ase.io.read(fixture(name), index=":", format=ase_format)
                self.assertEqual(len(ours), len(theirs))
                for frame, atoms in zip(ours, theirs):
                    self.assertEqual(frame.positions.shape, (len(atoms), 3))
                    self.assertEqual(frame.positions.dtype, np.float64)
                    np.testing.assert_allclose(frame.positions, atoms.positions, rtol=0, atol=1e-6)
                    if same_labels:
                        self.assertEqual(frame.species, atoms.get_chemical_symbols())
                    if same_cell:
                        self.assertIsNotNone(frame.cell)
                        np.testing.assert_allclose(frame.cell, np.asarray(atoms.cell), rtol=0, atol=1e-6)

    def test_trajectory_indexes_slices_and_iterates_one_frame_at_a_time(self):
        path = fixture("molecules.extxyz")
        t = zelto.Trajectory(path)
        sizes = [len(f) for f in t]
        self.assertEqual(sizes, [5, 8, 3])
        self.assertEqual(len(t), 3)
        self.assertEqual(len(t[-1]), 3)
        self.assertEqual([len(f) for f in t[::2]], [5, 3])
        self.assertEqual(t[1].species[:2], ["N", "C"])
        np.testing.assert_array_equal(zelto.read(path, frame=2).positions, t[2].positions)
        self.assertEqual(len(zelto.read(path)), 5)
        with self.assertRaises(IndexError):
            t[3]
        with self.assertRaises(IndexError):
            zelto.read(path, frame=-4)

    def test_the_files_ids_are_a_view_without_a_copy(self):
        frame = zelto.read(fixture("dump.atom"))
        ids = frame.quantities["id"]
        self.assertEqual(ids.dtype, np.int64)
        self.assertEqual(len(ids), len(frame))
        self.assertFalse(ids.flags.owndata)
        self.assertFalse(ids.flags.writeable)
        del frame  # the view keeps the frame's memory
        self.assertEqual(len(ids.tolist()), len(ids))

    def test_numeric_columns_are_views_equal_to_ase(self):
        frame = zelto.read(fixture("molecules.extxyz"))
        if "charge" not in frame.quantities:
            self.skipTest("this build's readers keep no numeric columns")
        atoms = ase.io.read(fixture("molecules.extxyz"), index=0)
        charge = frame.quantities["charge"]
        self.assertFalse(charge.flags.owndata)
        np.testing.assert_allclose(charge, atoms.get_initial_charges(), rtol=0, atol=1e-12)
        forces = np.column_stack([frame.quantities["forces[%d]" % k] for k in (1, 2, 3)])
        np.testing.assert_allclose(forces, atoms.get_forces(), rtol=0, atol=1e-12)

    def test_native_atom_file_and_format_by_name(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "water.dat")
            with open(path, "w") as f:
                f.write("# water\n0 0 0.117 O\n0 0.757 -0.469 H\n0 -0.757 -0.469 H\n")
            frame = zelto.read(path)
            self.assertEqual(frame.species, ["O", "H", "H"])
            self.assertIsNone(frame.cell)
            np.testing.assert_array_equal(frame.positions[1], [0, 0.757, -0.469])
            self.assertEqual(len(zelto.Trajectory(path)), 1)
            xyz = os.path.join(tmp, "water.anything")
            with open(xyz, "w") as f:
                f.write("2\n\nO 0 0 0\nH 1 0 0\n")
            self.assertEqual(zelto.read(xyz, format="xyz").species, ["O", "H"])


    def test_reading_lets_other_threads_run(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "big.xyz")
            n = 300000
            with open(path, "w") as f:
                f.write("%d\n\n" % n)
                f.write("Ar 1.25 2.5 3.75\n" * n)
            ticks = []
            stop = threading.Event()

            def tick():
                while not stop.is_set():
                    ticks.append(1)
                    time.sleep(0.0005)

            ticker = threading.Thread(target=tick)
            ticker.start()
            start = len(ticks)
            frame = zelto.Trajectory(path)[0]
            during = len(ticks) - start
            stop.set()
            ticker.join()
            self.assertEqual(len(frame), n)
            self.assertGreater(during, 5)


class Errors(unittest.TestCase):
    def test_bad_input_raises_with_a_message(self):
        with tempfile.TemporaryDirectory() as tmp:
            broken = os.path.join(tmp, "broken.xyz")
            with open(broken, "w") as f:
                f.write("2\n\nO 0 0 0\nH 1 0\n")
            out = os.path.join(tmp, "out.png")
            positions = np.zeros((2, 3))
            cases = [
                (lambda: zelto.read(os.path.join(tmp, "missing.xyz")), OSError, "missing.xyz"),
                (lambda: zelto.read(broken), zelto.FormatError,
                 r"^broken\.xyz \(XYZ\), frame 1, line 4: expected 4 columns, found 3\.$"),
                (lambda: zelto.read(broken, format="nonsense"), ValueError, "unknown format 'nonsense'"),
                (lambda: zelto.render(np.zeros((2, 2)), out, species=["O", "H"]), ValueError, "shape"),
                (lambda: zelto.picture(np.zeros((2, 2)), ["O", "H"]), ValueError, r"shape \(N, 3\), not \(2, 2\)"),
                (lambda: zelto.picture(positions, ["O"]), ValueError, "1 names for 2 positions"),
                (lambda: zelto.picture(positions, "OH"), TypeError, "sequence of names"),
                (lambda: zelto.picture(positions, ["O", 8]), TypeError, r"species\[1\]"),
                (lambda: zelto.picture(positions), TypeError, "ASE Atoms"),
                (lambda: zelto.picture("atoms", ["O"]), TypeError, "array of numbers"),
                (lambda: zelto.picture(positions, ["O", "H"], colour="red"), TypeError, "unknown option 'colour'"),
                (lambda: zelto.picture(positions, ["O", "H"], colour_by="charge"), ValueError, "charge"),
                (lambda: zelto.picture(positions, ["O", "H"], colour_by="x", colour_range=(1,)), TypeError,
                 "colour_range must be"),
                (lambda: zelto.picture(positions, ["O", "H"], size=(0, 10)), ValueError, "--size wants WIDTHxHEIGHT"),
                (lambda: zelto.picture(positions, ["O", "H"], dpi="high"), TypeError, "dpi"),
                (lambda: zelto.picture(positions, ["O", "H"], shaded="yes"), TypeError, "True or False"),
                (lambda: zelto.picture(positions, ["O", "H"], bonds="yes"), TypeError, "True, False or None"),
                (lambda: zelto.picture(positions, ["O", "H"], bond_radius=-1), ValueError,
                 "--bond-radius wants a positive number, not '-1'"),
                (lambda: zelto.picture(positions, ["O", "H"], bond_length=[("O", "H")]), TypeError,
                 r"list of \(name, name, length\)"),
                (lambda: zelto.picture(positions, ["O", "H"], slab=(0, 0, 0, 1, 1)), ValueError,
                 "--slab wants a normal"),
                (lambda: zelto.picture(positions, ["O", "H"], select="charge > 0"), ValueError,
                 r"--select 'charge > 0': unknown name \"charge\""),
                (lambda: zelto.render(zelto.read(fixture("plain.xyz")), os.path.join(tmp, "out.bmp")), ValueError,
                 "unsupported export file type"),
                (lambda: zelto.render(zelto.read(fixture("plain.xyz")), os.path.join(tmp, "no", "out.png")), OSError,
                 r"no/out\.png: PNG File Open failed"),
                (lambda: zelto.picture(positions, ["O", "H"], param=os.path.join(tmp, "none.zlp")), OSError,
                 r"none\.zlp: Parameter File Open failed"),
            ]
            for call, error, words in cases:
                with self.subTest(words):
                    with self.assertRaisesRegex(error, words):
                        call()
            self.assertTrue(issubclass(zelto.FormatError, ValueError))
            self.assertFalse(os.path.exists(out))


def command_line(*arguments):
    p = subprocess.run([ZELTO, *arguments], capture_output=True, text=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if p.returncode != 0:
        raise AssertionError("zelto %s exited %d: %s" % (" ".join(arguments), p.returncode, p.stderr))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class Drawing(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="zelto-python.")
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.tmp, name)

    def test_pictures_equal_the_command_lines_bytes(self):
        # Data file, output, options as Python gives them, the same for the command line.
        cases = [
            ("plain.xyz", "a.png", {}, []),
            ("molecules.extxyz", "b.svg", {"size": (640, 480), "shaded": True}, ["--size", "640x480", "--shaded"]),
            ("li_ase.cif", "c.eps", {"axes": True, "fit": True}, ["--axes", "--fit"]),
            ("water.gro", "d.pdf", {"transparent": True, "dpi": 150, "hide": ["H"]},
             ["--transparent", "--dpi", "150", "--hide", "H"]),
            ("dump.atom", "e.emf", {"cell": True, "cull": True}, ["--cell", "--cull"]),
            ("POSCAR", "f.png", {"size": (300, 200), "element_colours": True}, ["--size", "300x200", "--element-colours"]),
            # The program's own atom file, whose species take element colours on request.
            (os.path.join(SOURCE, "examples", "water_box.dat"), "g.ps", {"element_colours": True, "axes": True},
             ["--element-colours", "--axes"]),
            # Bonds, and the atoms a selection and a slab leave, in the picture and in XYZ.
            ("molecules.extxyz", "h.png", {"bonds": True, "bond_radius": 0.1, "bond_length": [("N", "Cl", 3.0)]},
             ["--bonds", "--bond-radius", "0.1", "--bond-length", "N,Cl,3.0"]),
            ("water.gro", "i.svg", {"bonds": False}, ["--no-bonds"]),
            ("dump.atom", "j.eps", {"select": "type == 1", "slab": (0, 0, 1, 3.6, 4)},
             ["--select", "type == 1", "--slab", "0,0,1,3.6,4"]),
            ("plain.xyz", "k.xyz", {"select": "x > 0"}, ["--select", "x > 0"]),
            # Colours by a quantity, with the legend and without it.
            ("dump.atom", "l.svg", {"colour_by": "x", "colour_map": "plasma", "colour_range": (0, 5)},
             ["--colour-by", "x", "--colour-map", "plasma", "--colour-range", "0:5"]),
            ("plain.xyz", "m.png", {"colour_by": "z", "legend": False}, ["--colour-by", "z", "--no-legend"]),
        ]
        os.makedirs(self.path("cli"))
        os.makedirs(self.path("py"))
        for data, out, options, arguments in cases:
            with self.subTest(data):
                # The same name in two folders: PostScript files carry their name.
                command_line(*arguments, "--export", self.path("cli/" + out), fixture(data))
                zelto.render(zelto.read(fixture(data)), self.path("py/" + out), **options)
                self.assertEqual(read_bytes(self.path("py/" + out)), read_bytes(self.path("cli/" + out)))

    def test_ase_atoms_positions_and_notebook_pictures_equal_the_command_line(self):
        atoms = ase.io.read(fixture("molecules.extxyz"), index=0)
        written = self.path("molecules.extxyz")
        ase.io.write(written, atoms, format="extxyz")
        command_line("--size", "400x400", "--export", self.path("cli.png"), "--export", self.path("cli.svg"), written)
        zelto.render(atoms, self.path("ase.png"), size=(400, 400))
        self.assertEqual(read_bytes(self.path("ase.png")), read_bytes(self.path("cli.png")))
        picture = zelto.picture(atoms, size=(400, 400))
        self.assertEqual(picture._repr_png_(), read_bytes(self.path("cli.png")))
        self.assertEqual(picture._repr_svg_().encode(), read_bytes(self.path("cli.svg")))
        picture.save(self.path("saved.png"))
        self.assertEqual(read_bytes(self.path("saved.png")), read_bytes(self.path("cli.png")))
        # Bare positions: the atoms without a cell, as a plain XYZ file gives them.
        plain = self.path("plain.xyz")
        with open(plain, "w") as f:
            f.write("%d\n\n" % len(atoms))
            for symbol, (x, y, z) in zip(atoms.get_chemical_symbols(), atoms.positions):
                f.write("%s %r %r %r\n" % (symbol, x, y, z))
        command_line("--shaded", "--export", self.path("plain_cli.png"), plain)
        zelto.render(atoms.positions, self.path("plain_py.png"), species=atoms.get_chemical_symbols(), shaded=True)
        self.assertEqual(read_bytes(self.path("plain_py.png")), read_bytes(self.path("plain_cli.png")))

    def test_a_parameter_file_gives_the_command_lines_picture(self):
        data = fixture("plain.xyz")
        command_line("--size", "200x200", "--export", self.path("first.png"), "--write-param", self.path("v.zlp"), data)
        command_line("--param", self.path("v.zlp"), "--size", "200x200", "--export", self.path("cli.png"), data)
        zelto.render(zelto.read(data), self.path("py.png"), param=self.path("v.zlp"), size=(200, 200))
        self.assertEqual(read_bytes(self.path("py.png")), read_bytes(self.path("cli.png")))

    def test_the_command_lines_notices_arrive_as_warnings(self):
        positions = np.array([[0.0, 0.0, 0.0], [1.5, 0.0, 0.0]])
        with self.assertWarnsRegex(UserWarning, r"^Notice !: --hide Xx: the data file has no such species\.$"):
            zelto.picture(positions, ["Si", "O"], hide=["Xx"])
        with self.assertWarnsRegex(UserWarning, r"the atoms given: no atoms; the picture is empty"):
            empty = zelto.picture(np.zeros((0, 3)), [])
        self.assertTrue(empty._repr_png_().startswith(b"\x89PNG"))

    def test_drawing_releases_the_interpreter_lock(self):
        rng = np.random.default_rng(1)
        positions = rng.uniform(0, 60, (20000, 3))
        species = ["Si", "O", "O"] * (len(positions) // 3) + ["Si"] * (len(positions) % 3)
        picture = zelto.picture(positions, species, size=(2000, 2000), shaded=True)
        # Python code runs in another thread while one picture is drawn.
        ticks = []
        stop = threading.Event()

        def tick():
            while not stop.is_set():
                ticks.append(1)
                time.sleep(0.0005)

        ticker = threading.Thread(target=tick)
        ticker.start()
        start = len(ticks)
        picture._repr_png_()
        stop.set()
        ticker.join()
        self.assertGreater(len(ticks) - start, 5)

    @unittest.skipIf((os.cpu_count() or 1) < 2 or os.getloadavg()[0] > 1.0,
                     "needs two idle cores (the machine is shared)")
    def test_two_threads_draw_faster_than_one_after_the_other(self):
        positions = np.random.default_rng(2).uniform(0, 40, (10000, 3))
        species = ["C"] * len(positions)

        def draw(k):
            zelto.render(positions, self.path("t%d.png" % k), species=species, size=(800, 800))

        def timed(work):
            start = time.perf_counter()
            work()
            return time.perf_counter() - start

        def one_after_the_other():
            for k in range(4):
                draw(k)

        def at_once():
            threads = [threading.Thread(target=draw, args=(k,)) for k in range(4)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()

        serial = min(timed(one_after_the_other) for _ in range(3))
        parallel = min(timed(at_once) for _ in range(3))
        self.assertLess(parallel, 0.85 * serial, "at once %.3f s, one after the other %.3f s" % (parallel, serial))


class Examples(unittest.TestCase):
    def test_each_example_runs(self):
        folder = os.path.join(SOURCE, "examples", "python")
        env = dict(os.environ, PYTHONPATH=MODULE_DIR)
        for script in sorted(n for n in os.listdir(folder) if n.endswith(".py")):
            with self.subTest(script), tempfile.TemporaryDirectory() as out:
                p = subprocess.run([sys.executable, os.path.join(folder, script), out], capture_output=True,
                                   text=True, env=env, cwd=out)
                self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
                written = os.listdir(out)
                self.assertTrue(written, "%s wrote nothing" % script)
                for name in written:
                    self.assertGreater(os.path.getsize(os.path.join(out, name)), 0, name)


if __name__ == "__main__":
    if SOURCE is None:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        sys.exit(2)
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
