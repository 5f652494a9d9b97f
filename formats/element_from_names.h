#pragma once
// The element of an atom of a biomolecular file (PDB, mmCIF, GRO) when the file names
// none, from the atom's name and its residue's name. The rule, first match wins:
//  1. Ions: a residue named after a monatomic ion (F CL BR I LI NA K RB CS MG CA SR BA
//     MN FE CO NI CU ZN CD HG AG PB, in any letter case, a charge or number after it
//     ignored: "Na+", "CL-", "ZN2"; CHARMM's SOD POT CLA CAL CES LIT RUB BAR; or ION)
//     whose atom is named the same or by the element: that element ("NA" in NA is
//     sodium, "CL" in CL chlorine, "SOD" in SOD sodium).
//  2. Residues of proteins (the 20 amino acids, ASX GLX PYL, the AMBER and CHARMM
//     variants HID HIE HIP HSD HSE HSP CYX CYM ASH GLH LYN HYP, caps ACE NME NMA NH2,
//     AMBER's N- and C-terminal forms NALA, CALA ...), nucleic acids (A C G U T I, DA
//     DC DG DT DU DI, RA RC RG RU, AMBER's DA5, RU3, DAN ..., ADE CYT GUA THY URA) and
//     water (HOH WAT SOL H2O DOD TIP TIP3 TIP4 TIP5 SPC T3P T4P T5P): the first letter
//     of the atom name after leading digits, when it is C, N, O, H, S or P. Their atoms
//     are made of these elements only, so "CA" is an alpha carbon, "HG1" a hydrogen and
//     "OW" a water oxygen however the name is aligned.
//  3. Otherwise a PDB name as its columns 13-16 place it (the element right-justified
//     in columns 13-14): a blank or digit in column 13 gives the one-letter element of
//     column 14 (" CA " carbon, "1HB " hydrogen); a digit or blank in column 14 the
//     one-letter element of column 13 ("C1  "); a name of three or four characters
//     starting with H hydrogen ("HO5 "); else the two-letter element of columns 13-14
//     ("CA  " calcium, "FE  " iron), else the one-letter element of column 13. Names
//     without such alignment (GRO, mmCIF) go as GROMACS guesses (elements.h).
// No element found: the caller keeps the atom name as the species.

#include <string_view>

/// How an atom name is written.
enum class AtomNameColumns {
  Pdb,   ///< columns 13-16 of a PDB line, blanks kept (4 characters)
  Free,  ///< trimmed, with no alignment (GRO, mmCIF)
};

/// The element symbol by the rule above, or empty when it finds none.
std::string_view elementOfAtom(std::string_view residueName, std::string_view atomName, AtomNameColumns columns);
