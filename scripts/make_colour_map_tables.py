#!/usr/bin/python3
"""Writes model/colour_map_tables.cpp: the colour maps as 256 entries of 8-bit RGB,
rounded from the tables matplotlib publishes (viridis and plasma as listed there,
coolwarm from Moreland's control points, the rainbow as its "jet"). Run it from the
repository's root when a table changes; the result is committed."""

import pathlib

import numpy as np
from matplotlib import colormaps

MAPS = (("kViridis", "viridis"), ("kPlasma", "plasma"), ("kCoolwarm", "coolwarm"), ("kRainbow", "jet"))

lines = [
    "// Written by scripts/make_colour_map_tables.py from matplotlib's published tables.",
    "#include \"model/colour_map_tables.h\"",
    "",
]
for variable, name in MAPS:
    rgb = (np.asarray(colormaps[name].resampled(256)(np.arange(256)))[:, :3] * 255 + 0.5).astype(int)
    hexes = "".join("%02x%02x%02x" % tuple(c) for c in rgb)
    lines.append("// matplotlib \"%s\"" % name)
    lines.append("const char* const %s =" % variable)
    for start in range(0, len(hexes), 96):
        lines.append("    \"%s\"" % hexes[start:start + 96])
    lines[-1] += ";"
    lines.append("")
out = pathlib.Path(__file__).resolve().parent.parent / "model" / "colour_map_tables.cpp"
out.write_text("\n".join(lines))
