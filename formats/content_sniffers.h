#pragma once
// Content sniffers: does the start of a file (its first bytes, uncompressed, at most
// kSniffBytes; the last line there may be cut) look like a format? Each one looks only at
// what sets its format apart, so that a file of another format, or a native atom file,
// is not taken for it:
// - LAMMPS dump: the first non-blank line is "ITEM: TIMESTEP" (or UNITS or TIME, which
//   dump_modify may put before it).
// - PDB: each of the first non-blank lines (up to 8) starts with a record name of the
//   format in columns 1-6 (HEADER, TITLE, REMARK, CRYST1, MODEL, ATOM, HETATM ...).
// - CIF: the first line that is neither blank nor a # comment starts with "data_".
// - GRO: a title line, a line holding only the atom count, then atom lines in the fixed
//   columns gro.h describes (residue and atom numbers, three coordinates of the width
//   the first two decimal points give), or the box line when the count is 0.
// - POSCAR: a comment line, a scale line of 1 or 3 numbers, three lattice lines of
//   exactly 3 numbers, then a line of species names followed by one of counts, or a
//   line of counts.
// - XYZ: the count line, a comment, then an atom line starting with a field that is not
//   a number followed by three numbers; or, with atomic numbers as species, exactly
//   count lines of an integer from 1 to 118 and three numbers, followed by the end, a
//   blank line or the next frame's count. Frames of no atoms (a count of 0 and a
//   comment) may come first; a file of nothing else is XYZ too.
// - native atom file: at least half of the data lines (not comments, model/atom_file.h)
//   hold three numbers and a name, or there is no data line at all (an empty file, only
//   comments), which the native reader then refuses with its own message.

#include <cstddef>
#include <string_view>

/// Bytes of a file's start that detection reads.
inline constexpr std::size_t kSniffBytes = 65536;

bool looksLikeLammpsDump(std::string_view head);
bool looksLikePdb(std::string_view head);
bool looksLikeCif(std::string_view head);
bool looksLikeGro(std::string_view head);
bool looksLikePoscar(std::string_view head);
/// True when head starts like an XYZ file (see above).
bool looksLikeXyz(std::string_view head);
bool looksLikeNativeAtomFile(std::string_view head);
/// True when head starts with an XYZ count line that looksLikeXyz refused for what
/// follows (an atom line too short, bytes that are not text): the first non-blank line is
/// a count above 0, alone, and neither of the next two lines reads as a native atom line.
/// A file of this start whose name says XYZ is the XYZ reader's, which says what is wrong.
bool startsWithXyzCount(std::string_view head);
/// startsWithXyzCount, and the first atom line starts with a field that is not a number
/// (a species label): the content says XYZ whatever the name.
bool startsLikeXyz(std::string_view head);
