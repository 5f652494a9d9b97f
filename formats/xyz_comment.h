#pragma once
// The comment line (line 2) of an extended XYZ frame.
// Grammar: pairs separated by blanks; a key is bare (up to a blank, "=" or quote) or
// double-quoted; "=" with optional blanks around it gives a value, otherwise the key is
// a flag ("T"). A value is double-quoted (escapes \" \\ \n; a backslash keeps any other
// character), an old-style {...} array, a new-style [...] array (nested for matrices:
// [[1,2,3],[4,5,6],[7,8,9]]), or bare up to the next blank. An unterminated quote or
// bracket runs to the end of the line. Used keys: Lattice (9 numbers, the rows are the
// cell vectors a, b, c), Properties (name:type:count triplets, types S I R L) and
// Origin (3 numbers: the cell corner, written by this program's writer; other readers
// ignore it) and pbc (three of T/F, True/False or 1/0, or one for all three: along which
// cell edges the cell repeats). Every other key is accepted and ignored. A line without
// Properties means species:S:1:pos:R:3, so a plain comment reads as before.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct XyzProperty {
  std::string name;
  char type = 'R';  ///< S, I, R or L
  int count = 1;    ///< columns it takes
};

struct XyzHeader {
  std::vector<XyzProperty> properties;  ///< as declared, or the default pair
  bool declared = false;                ///< Properties was given
  std::optional<std::array<double, 9>> lattice;
  std::optional<std::array<double, 3>> origin;
  std::optional<std::array<bool, 3>> pbc;  ///< which cell edges repeat, when pbc was given
};

/// The key/value pairs of a comment line in order, values unquoted and unescaped.
std::vector<std::pair<std::string, std::string>> splitKeyValues(std::string_view line);

/// Reads the header from a comment line; the reason when Lattice, Origin, pbc or
/// Properties is malformed.
std::optional<std::string> parseXyzComment(std::string_view line, XyzHeader& header);
