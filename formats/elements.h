#pragma once
// Chemical element symbols, and the element GROMACS tools guess from an atom name.

#include <string_view>

/// Symbol of atomic number z (1 to 118), "X" for 0, empty otherwise.
std::string_view elementSymbol(long long z);

/// The symbol of the element of 1 to 118 written as text in any letter case ("CL", "cl"
/// and "Cl" give "Cl"), empty when none.
std::string_view elementSymbolAnyCase(std::string_view text);

/// The element symbol GROMACS guesses for an atom name (as its tools do for PDB atom
/// names without an element column), or empty when it finds none. Matching is
/// case-sensitive against the symbols of elements 1 to 109: the first two characters
/// when the third is not a digit, then the first character alone, then the first
/// character that is not a digit or blank. A leading digit moves behind the name first
/// ("1HB" is looked up as "HB1"). So "OW" and "HW1" give O and H, "CA" and "CL" give C,
/// "Cl" gives Cl, "Cl1" gives C and "ZN" gives nothing.
std::string_view gromacsElementGuess(std::string_view atomName);
