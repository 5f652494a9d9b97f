#pragma once
// The chemical elements as molecular viewers colour and size them: symbol, the CPK
// colour of the Jmol table, and the covalent radius (Cordero et al., 2008; low-spin
// values for Mn, Fe and Co), for hydrogen to curium.
//
// Species names are read as elements the way common programs write them:
//  - the symbol as written: "C", "Cl", "Fe", also followed by a label or charge
//    ("C1", "Fe2+", "O2-");
//  - upper case ("CA", "CL", "OW", "HW1", as in PDB and simulation files): a one-letter
//    element followed by the letter with which those files name its positions (carbon
//    A B G D E Z H; nitrogen D E Z H; oxygen G D E H X W; sulfur G D; hydrogen A B G D
//    E Z H W; phosphorus A B G), so "CA" is an alpha carbon and "OW" a water oxygen;
//    when no such reading fits, the two-letter element ("CL", "NA", "FE"); failing
//    that, the first letter's element;
//  - lower case ("cl", "c"): the two-letter element, else the one-letter one.

#include <cstdint>
#include <string_view>

struct Element {
  const char* symbol;
  std::uint32_t rgb;      ///< 0xRRGGBB
  double covalentRadius;  ///< in angstroms
};

/// The element with exactly this symbol ("Cl", not "CL"), nullptr when none.
const Element* elementBySymbol(std::string_view symbol);

/// The element a species name stands for by the rules above, nullptr when none.
const Element* elementForName(std::string_view name);
