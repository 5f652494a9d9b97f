#!/usr/bin/python3
"""Writes a short trajectory with ASE (an argon cluster warming up), then draws every
frame to a numbered PNG file. The trajectory reads one frame at a time, so a long
file is never held in memory whole.

usage: trajectory_to_pngs.py [OUTPUT_FOLDER]
"""
import os
import sys

import numpy as np
from ase.cluster import Icosahedron
import ase.io

import zelto

out = sys.argv[1] if len(sys.argv) > 1 else "."
rng = np.random.default_rng(7)
cluster = Icosahedron("Ar", noshells=3)
frames = []
for step in range(5):
    moved = cluster.copy()
    moved.positions += rng.normal(scale=0.05 * step, size=moved.positions.shape)
    frames.append(moved)
path = os.path.join(out, "argon.extxyz")
ase.io.write(path, frames, format="extxyz")

trajectory = zelto.Trajectory(path)
for number, frame in enumerate(trajectory, start=1):
    zelto.render(frame, os.path.join(out, "argon_%03d.png" % number), size=(400, 400), shaded=True)
print("drew %d frames of %d atoms" % (len(trajectory), len(trajectory[0])))
