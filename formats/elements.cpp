/*
 * Holds the table of element symbols and three ways into it: by atomic number, by text in any
 * letter case, and by GROMACS's guess from an atom name. The results are views of string literals,
 * so they stay valid for the whole run, and an empty view means no element.
 */
#include "formats/elements.h"

#include <array>

namespace {

// The index is the atomic number, so the order must not change. Entry 0 is a placeholder that the
// text searches skip by starting at 1.
constexpr std::array<std::string_view, 119> kSymbols = {
    "X",  "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",
    "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As",
    "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn",
    "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho",
    "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po",
    "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md",
    "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og"};

constexpr int kGromacsLastElement = 109;  // its element table ends at Mt

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The element whose symbol is the longest prefix of query (case-sensitive), as the
// GROMACS property lookup matches names; a leading digit is moved to the end first.
std::string_view lookUp(std::string_view query) {
  // Holds the swapped query during the search only; the result comes from the table. "1H" becomes
  // "H1", whose longest matching prefix is "H".
  char rotated[2];
  if (query.size() == 2 && isDigit(query[0])) {
    rotated[0] = query[1];
    rotated[1] = query[0];
    query = std::string_view(rotated, 2);
  }
  std::string_view best;
  for (int z = 1; z <= kGromacsLastElement; ++z) {
    const std::string_view symbol = kSymbols[static_cast<std::size_t>(z)];
    if (symbol.size() > best.size() && query.substr(0, symbol.size()) == symbol) best = symbol;
  }
  return best;
}

}  // namespace

std::string_view elementSymbol(long long z) {
  if (z < 0 || z >= static_cast<long long>(kSymbols.size())) return {};
  return kSymbols[static_cast<std::size_t>(z)];
}

std::string_view elementSymbolAnyCase(std::string_view text) {
  if (text.empty() || text.size() > 2) return {};
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // For one letter the second character is unused, since wanted takes its length from text.
  const char proper[2] = {upper(text[0]), text.size() > 1 ? lower(text[1]) : '\0'};
  const std::string_view wanted(proper, text.size());
  for (std::size_t z = 1; z < kSymbols.size(); ++z)
    if (kSymbols[z] == wanted) return kSymbols[z];
  return {};
}

std::string_view gromacsElementGuess(std::string_view name) {
  if (name.empty()) return {};
  // The size test guards name[2]. "Cl1" skips this block because of its digit and reaches the last
  // lookup as "C".
  if (name.size() <= 2 || !isDigit(name[2])) {
    if (const std::string_view found = lookUp(name.substr(0, 2)); !found.empty()) return found;
    if (const std::string_view found = lookUp(name.substr(0, 1)); !found.empty()) return found;
  }
  std::size_t k = 0;
  while (k < name.size() && (isDigit(name[k]) || name[k] == ' ')) ++k;
  // Nothing but digits and blanks: there is no letter to look up.
  if (k == name.size()) return {};
  return lookUp(name.substr(k, 1));
}
