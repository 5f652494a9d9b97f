#!/usr/bin/python3
"""Draws a structure built with ASE: a silicon slab with a water molecule above it,
as a shaded PNG and a scalable SVG.

usage: render_ase_structure.py [OUTPUT_FOLDER]
"""
import os
import sys

from ase.build import bulk, molecule, surface

import zelto

out = sys.argv[1] if len(sys.argv) > 1 else "."
slab = surface(bulk("Si", "diamond", a=5.43), (1, 1, 1), layers=3, vacuum=6.0).repeat((3, 3, 1))
water = molecule("H2O")
water.translate(slab.cell.sum(axis=0) / 2 + (0, 0, 3.0))
slab += water

zelto.render(slab, os.path.join(out, "si_slab.png"), size=(800, 800), shaded=True, cell=True)
zelto.render(slab, os.path.join(out, "si_slab.svg"), fit=True)
print("drew %d atoms" % len(slab))
