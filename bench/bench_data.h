#pragma once
// Generated scenes for the benchmarks.

#include <string>

/// Atom data file text: a comment line, then an FCC lattice with jitter, two species,
/// about 45 bytes per line, the same for the same arguments.
std::string makeFccAtomText(int atoms, unsigned seed);

/// Fills scene() with the same atoms and runs the first-load fit (initAll), no messages.
void loadFccScene(int atoms, unsigned seed);

/// The export benchmarks' scene: loadFccScene(atoms, 42) with two differently coloured
/// species (so that writers switch pens and brushes between neighbours) and the axes.
void loadColouredFccScene(int atoms);
