#pragma once
// Atom data file: one atom per line, "x y z species".
// Grammar: lines as io/line_source.h reads them (LF, CR or CR LF; 0x1A ends the data;
// at most 254 characters; characters after the last line end are not read).
// A line whose first character is ! # / C or c is a comment. On a data line blank, tab,
// comma and NUL separate tokens; tokens 1-3 are number text (model/number_text.h),
// token 4 is the species name cut to 4 characters, further tokens are ignored; a line
// with fewer than four tokens is a failed line and adds no atom.
// Deviation: reading stops at the atom and species capacities (flags in AtomLoadResult).
// A gzip-compressed file is read as its uncompressed bytes, with the same results.

#include <string>
#include <string_view>

#include "io/line_source.h"
#include "model/frame.h"
#include "model/scene_state.h"
#include "model/name_table.h"

// parseAtomLine result codes.
inline constexpr int kParseAtomOk = 0;
inline constexpr int kParseAtomTooFewTokens = 1;
inline constexpr int kParseAtomSpeciesFull = 2;  ///< a new species would exceed kSpeciesCapacity

/// Splits a readLine buffer (kLineBufferSize bytes, NULs separate tokens too) into an atom.
/// Stores each coordinate as soon as its token is read; stores species only on success.
/// Separators in the buffer become NUL. Returns a kParseAtom* code.
int parseAtomLine(char* line, double& x, double& y, double& z, int& species, SpeciesNameTable& names);
/// The same with the scene's species table.
int parseAtomLine(char* line, double& x, double& y, double& z, int& species);

/// Index of the scene's species named name (cut to 4 characters), appending it when new.
/// Returns -1 and stores nothing when it is new and the table is full.
int internSpecies(const char* name);

/// Outcome of reading an atom data file.
struct AtomLoadResult {
  bool opened = false;
  /// readLine code that ended the reading (1, 2 or 3); kReadLineEof when a capacity
  /// stopped it (the flags below tell which).
  int endCode = kReadLineEof;
  bool lastLineFailed = false;
  bool atomLimitReached = false;     ///< a further atom would exceed kAtomCapacity
  bool speciesLimitReached = false;  ///< an atom needed species kSpeciesCapacity + 1
  bool cancelled = false;            ///< the source's progress check stopped the reading
};

/// Reads the atoms of in into frame. known are the species the scene holds already:
/// frame.names starts with them, followed by the new names in order of first use, and
/// reading stops where an atom would need more than kSpeciesCapacity names in all.
/// Touches no scene: runs on any thread.
AtomLoadResult readAtomFrame(LineSource& in, const SpeciesNameTable& known, Frame& frame);
/// The same from the file at path; opened = false when it cannot be opened.
AtomLoadResult readAtomFrameFile(const std::string& path, const SpeciesNameTable& known, Frame& frame);

/// Replaces the scene's atoms by those of the file at path (species appended, no fit,
/// no geometry); opened = false changes nothing.
AtomLoadResult loadAtomFile(const std::string& path);
/// Same reading from bytes in memory (tests, fuzzers).
AtomLoadResult loadAtomBytes(std::string_view bytes);
