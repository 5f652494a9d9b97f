#!/usr/bin/python3
"""What a notebook cell does: zelto.picture returns an object that Jupyter shows as an
image (through _repr_png_ and _repr_svg_); here the same calls save what it would show.

usage: notebook_picture.py [OUTPUT_FOLDER]
"""
import os
import sys

import numpy as np

import zelto

out = sys.argv[1] if len(sys.argv) > 1 else "."
# A rock-salt block from bare positions and a list of species.
n = 4
grid = np.array([(i, j, k) for i in range(n) for j in range(n) for k in range(n)], dtype=float)
species = ["Na" if (i + j + k) % 2 == 0 else "Cl" for i, j, k in grid.astype(int)]
positions = grid * 2.82

picture = zelto.picture(positions, species, size=(500, 500), shaded=True)
picture  # in a notebook, the last line of a cell shows the picture

with open(os.path.join(out, "rocksalt_shown.png"), "wb") as f:
    f.write(picture._repr_png_())
with open(os.path.join(out, "rocksalt_shown.svg"), "w") as f:
    f.write(picture._repr_svg_())
picture.save(os.path.join(out, "rocksalt.pdf"))
print("picture of %d atoms, %dx%d" % (len(positions), *picture.size))
