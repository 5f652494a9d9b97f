#!/usr/bin/python3
"""Figures of the Python module, side by side with what it replaces:
  read    zelto.read of an extended XYZ file of 10^6 atoms against ase.io.read of it;
  render  zelto.render of a 10^4-atom frame to an 800x800 PNG in a loop against one
          command-line process per picture.
Run with Debian's python3 from the build folder:
  usage: python_bench.py BUILD_DIR [read|render]
"""
import os, statistics, subprocess, sys, tempfile, time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
WHAT = sys.argv[2:] or ["read", "render"]
sys.path.insert(0, os.path.join(BUILD, "python"))
import numpy as np
import zelto


def write_extxyz(path, n, seed):
    rng = np.random.default_rng(seed)
    side = (n / 0.05) ** (1 / 3)
    positions = rng.uniform(0, side, (n, 3))
    names = np.array(["Si", "O", "O"])[np.arange(n) % 3]
    with open(path, "w") as f:
        f.write("%d\n" % n)
        f.write('Lattice="%.1f 0 0 0 %.1f 0 0 0 %.1f" Properties=species:S:1:pos:R:3 pbc="T T T"\n' % (side, side, side))
        rows = np.column_stack([names, *(np.char.mod("%.8f", positions[:, k]) for k in range(3))])
        f.write("\n".join(" ".join(r) for r in rows))
        f.write("\n")


def best(times):
    return min(times)


def clock(work, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return times


def bench_read(tmp):
    import ase.io
    path = os.path.join(tmp, "million.extxyz")
    write_extxyz(path, 1_000_000, 1)
    ours = clock(lambda: zelto.read(path).positions, 5)
    theirs = clock(lambda: ase.io.read(path, format="extxyz"), 2)
    print("read 10^6 atoms: zelto.read %.3f s (best of %d, median %.3f), ase.io.read %.3f s (best of %d); %.1f times as fast"
          % (best(ours), len(ours), statistics.median(ours), best(theirs), len(theirs), best(theirs) / best(ours)))


def bench_render(tmp):
    path = os.path.join(tmp, "ten_thousand.extxyz")
    write_extxyz(path, 10_000, 2)
    zelto_program = os.path.join(BUILD, "zelto")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = os.path.join(tmp, "cli.png")

    def one_process():
        subprocess.run([zelto_program, "--size", "800x800", "--export", out, path], check=True, env=env)

    cli = clock(one_process, 20)
    frame = zelto.read(path)
    py_out = os.path.join(tmp, "py.png")
    loop = clock(lambda: zelto.render(frame, py_out, size=(800, 800)), 40)
    with open(out, "rb") as a, open(py_out, "rb") as b:
        same = a.read() == b.read()
    print("render 10^4 atoms to 800x800 PNG: command-line process %.1f ms per picture (median of %d), "
          "zelto.render %.1f ms per picture (median of %d) = %.0f%%; files equal: %s"
          % (1e3 * statistics.median(cli), len(cli), 1e3 * statistics.median(loop), len(loop),
             100 * statistics.median(loop) / statistics.median(cli), same))


with tempfile.TemporaryDirectory() as tmp:
    if "read" in WHAT:
        bench_read(tmp)
    if "render" in WHAT:
        bench_render(tmp)
