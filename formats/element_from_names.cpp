/*
 * Works out an atom's element from its residue name and atom name by trying three rules in turn:
 * ions, known residues, then the atom name alone. Each rule answers with an empty view when it
 * does not apply, and elementOfAtom then goes on to the next. Ions come first because the last
 * rule would read "CA" in a calcium residue as carbon when the name is not left-aligned. The views
 * returned point to symbols with static storage, so they outlive both the caller's names and the
 * temporary upper-case keys.
 */
#include "formats/element_from_names.h"

#include <algorithm>
#include <string>

#include "formats/elements.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Upper case, at most 7 characters (longer names are none of the names below).
struct Key {
  char text[8] = {};
  std::size_t size = 0;
  // A name of 8 or more characters leaves size at 0, so it compares as an empty name, which is in
  // none of the lists, rather than being cut to a prefix that might match.
  explicit Key(std::string_view s) {
    s = trimmed(s);
    if (s.size() >= sizeof text) return;
    for (const char c : s) text[size++] = upper(c);
  }
  // The view points into this Key, so the Key has to live as long as the view is used; callers
  // keep it in a named local or compare within one expression.
  std::string_view view() const { return {text, size}; }
};

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// An ion's name without the charge or number written after it ("NA+" NA, "ZN2" ZN).
std::string_view withoutCharge(std::string_view name) {
  while (!name.empty() && (isDigit(name.back()) || name.back() == '+' || name.back() == '-')) name.remove_suffix(1);
  return name;
}

// The element of an ion's name (upper case, without charge), empty when none.
std::string_view ionElement(std::string_view name) {
  static constexpr std::string_view kCharmm[][2] = {{"SOD", "Na"}, {"POT", "K"},  {"CLA", "Cl"}, {"CAL", "Ca"},
                                                    {"CES", "Cs"}, {"LIT", "Li"}, {"RUB", "Rb"}, {"BAR", "Ba"}};
  for (const auto& entry : kCharmm)
    if (name == entry[0]) return entry[1];
  if (isOneOf(name, {"F",  "CL", "BR", "I",  "LI", "NA", "K",  "RB", "CS", "MG", "CA", "SR",
                     "BA", "MN", "FE", "CO", "NI", "CU", "ZN", "CD", "HG", "AG", "PB"}))
    return elementSymbolAnyCase(name);
  return {};
}

std::string_view ionOf(std::string_view residue, std::string_view atom) {
  const Key residueKey(residue), atomKey(atom);
  const std::string_view residueIon = withoutCharge(residueKey.view());
  const std::string_view atomIon = withoutCharge(atomKey.view());
  // A residue called ION says nothing about the element, so the atom name alone decides.
  if (residueIon == "ION") return ionElement(atomIon);
  const std::string_view element = ionElement(residueIon);
  if (element.empty()) return {};
  if (atomIon == residueIon || Key(element).view() == atomIon) return element;
  return {};
}

bool isProtein(std::string_view name) {
  auto aminoAcid = [](std::string_view n) {
    return isOneOf(n, {"ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "HIS", "ILE", "LEU", "LYS",
                       "MET", "PHE", "PRO", "SER", "THR", "TRP", "TYR", "VAL", "ASX", "GLX", "PYL", "HID",
                       "HIE", "HIP", "HSD", "HSE", "HSP", "CYX", "CYM", "ASH", "GLH", "LYN", "HYP"});
  };
  if (aminoAcid(name) || isOneOf(name, {"ACE", "NME", "NMA", "NH2"})) return true;
  // AMBER's terminal forms put one letter before the residue name: "NALA" is N and "ALA".
  return name.size() == 4 && (name[0] == 'N' || name[0] == 'C') && aminoAcid(name.substr(1));
}

bool isNucleic(std::string_view name) {
  auto base = [](std::string_view n) {
    return isOneOf(n, {"A", "C", "G", "U", "T", "I", "DA", "DC", "DG", "DT", "DU", "DI", "RA", "RC", "RG", "RU"});
  };
  if (base(name) || isOneOf(name, {"ADE", "CYT", "GUA", "THY", "URA"})) return true;
  // AMBER's 5'- and 3'-terminal and free nucleotides: DA5, RU3, DAN, G5 ...
  return name.size() >= 2 && (name.back() == '5' || name.back() == '3' || name.back() == 'N') &&
         base(name.substr(0, name.size() - 1));
}

bool isWater(std::string_view name) {
  return isOneOf(name, {"HOH", "WAT", "SOL", "H2O", "DOD", "TIP", "TIP3", "TIP4", "TIP5", "SPC", "T3P", "T4P", "T5P"});
}

// Rule 2: residues made of C, N, O, H, S and P only.
std::string_view biomolecularElement(std::string_view residue, std::string_view atom) {
  const Key residueKey(residue);
  const std::string_view name = residueKey.view();
  if (!isProtein(name) && !isNucleic(name) && !isWater(name)) return {};
  // Only the first letter after the digits counts, so "1HB" gives H and "CA" gives C. Any other
  // letter falls through to the alignment rule.
  atom = trimmed(atom);
  while (!atom.empty() && isDigit(atom.front())) atom.remove_prefix(1);
  if (atom.empty()) return {};
  switch (upper(atom.front())) {
    case 'C': return "C";
    case 'N': return "N";
    case 'O': return "O";
    case 'H': return "H";
    case 'S': return "S";
    case 'P': return "P";
    default: return {};
  }
}

// The argument's view covers only the local c, but the result points into the symbol table, so it
// stays valid after the return.
std::string_view oneLetterElement(char c) { return isLetter(c) ? elementSymbolAnyCase(std::string_view(&c, 1)) : ""; }

// Rule 3 for PDB columns 13-16.
std::string_view alignedElement(std::string_view name4) {
  // Padding with blanks makes all four columns readable when the name is shorter.
  char c[4] = {' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < 4 && i < name4.size(); ++i) c[i] = name4[i];
  if (c[0] == ' ' && c[1] == ' ') return gromacsElementGuess(trimmed(name4));
  if (c[0] == ' ' || isDigit(c[0])) return oneLetterElement(c[1]);
  if (!isLetter(c[0])) return {};
  if (!isLetter(c[1])) return oneLetterElement(c[0]);
  // Tested before the two-letter lookup, or "HG11" would become mercury; "HG  " has only two
  // characters and still does.
  if (upper(c[0]) == 'H' && trimmed(name4).size() >= 3) return "H";
  const char two[2] = {c[0], c[1]};
  if (const std::string_view element = elementSymbolAnyCase(std::string_view(two, 2)); !element.empty()) return element;
  return oneLetterElement(c[0]);
}

}  // namespace

std::string_view elementOfAtom(std::string_view residueName, std::string_view atomName, AtomNameColumns columns) {
  if (const std::string_view ion = ionOf(residueName, atomName); !ion.empty()) return ion;
  if (const std::string_view element = biomolecularElement(residueName, atomName); !element.empty()) return element;
  if (columns == AtomNameColumns::Pdb) return alignedElement(atomName);
  return gromacsElementGuess(trimmed(atomName));
}
