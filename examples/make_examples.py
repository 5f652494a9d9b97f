#!/usr/bin/env python3
"""Writes the example atom data files of this folder (run from anywhere; fixed seed).

si_crystal.xyz    silicon, diamond cubic, a = 5.431 A, 2 x 2 x 2 conventional cells
nacl_crystal.xyz  rock salt NaCl, a = 5.640 A, 2 x 2 x 2 conventional cells
water_box.dat     27 rigid water molecules (O-H 0.9572 A, H-O-H 104.52 deg) on a 3.1 A grid
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, comment, atoms):
    lines = [comment] + ["%.5f %.5f %.5f %s" % (x, y, z, s) for x, y, z, s in atoms]
    with open(os.path.join(HERE, name), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def silicon():
    a = 5.431
    basis = [(0, 0, 0), (0, .5, .5), (.5, 0, .5), (.5, .5, 0)]
    basis += [(x + .25, y + .25, z + .25) for x, y, z in basis]
    return [((i + bx) * a, (j + by) * a, (k + bz) * a, "Si")
            for i in range(2) for j in range(2) for k in range(2) for bx, by, bz in basis]


def rock_salt():
    a = 5.640
    fcc = [(0, 0, 0), (0, .5, .5), (.5, 0, .5), (.5, .5, 0)]
    atoms = []
    for i in range(2):
        for j in range(2):
            for k in range(2):
                for bx, by, bz in fcc:
                    atoms.append(((i + bx) * a, (j + by) * a, (k + bz) * a, "Na"))
                    atoms.append(((i + bx + .5) * a, (j + by) * a, (k + bz) * a, "Cl"))
    return atoms


def water():
    rng = random.Random(2024)
    oh, angle = 0.9572, math.radians(104.52)
    atoms = []
    for i in range(3):
        for j in range(3):
            for k in range(3):
                o = ((i + .5) * 3.1, (j + .5) * 3.1, (k + .5) * 3.1)
                # A random orientation: two orthonormal vectors from a random rotation.
                q = [rng.gauss(0, 1) for _ in range(4)]
                n = math.sqrt(sum(v * v for v in q))
                w, x, y, z = (v / n for v in q)
                e1 = (1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y))
                e2 = (2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x))
                atoms.append(o + ("O",))
                for sign in (1, -1):
                    d = [math.cos(angle / 2) * e1[m] + sign * math.sin(angle / 2) * e2[m] for m in range(3)]
                    atoms.append((o[0] + oh * d[0], o[1] + oh * d[1], o[2] + oh * d[2], "H"))
    return atoms


write("si_crystal.xyz", "# Silicon, diamond cubic, a = 5.431 A, 2x2x2 cells (x y z species)", silicon())
write("nacl_crystal.xyz", "# Rock salt NaCl, a = 5.640 A, 2x2x2 cells (x y z species)", rock_salt())
write("water_box.dat", "# 27 water molecules on a 3.1 A grid, random orientations", water())
