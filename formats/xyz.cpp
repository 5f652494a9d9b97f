/*
 * Finds, reads and writes frames of XYZ text, plain or extended. Scanning reads only the atom
 * count and skips that many lines, so faults inside atom lines appear when the frame is read.
 * Reading first turns the comment line into column positions, then parses the atom lines in
 * pieces, each into a frame of its own, and joins them. Writing makes the text piece by piece for
 * a string or a file, and puts labels that are no element symbols in an extra column, which
 * reading prefers over the species.
 */
#include "formats/xyz.h"

#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include "formats/elements.h"
#include "formats/frame_builder.h"
#include "formats/line_pieces_reading.h"
#include "formats/text_fields.h"
#include "formats/xyz_comment.h"
#include "io/safe_file_writer.h"

namespace {

constexpr std::uint64_t kSmallestAtomLine = 8;  // "H 0 0 0" and its line end

// Reads blank lines up to the count line; false at the end.
bool nextNonBlank(LineReader& in, std::string_view& line) {
  while (in.next(line))
    if (!isBlankLine(line)) return true;
  return false;
}

std::optional<FormatError> readCount(const LineReader& in, std::string_view line, std::uint64_t& count) {
  if (parseCount(trimBlanks(line), count)) return std::nullopt;
  return FormatError{in.lineNumber(), "expected the atom count, found " + quotedField(trimBlanks(line))};
}

// Where the columns of species and position are, from the Properties.
struct Columns {
  // While the properties are walked this is the first column of the next one; afterwards it is the
  // number of columns an atom line needs.
  std::size_t total = 0;
  std::size_t species = 0;
  bool atomicNumber = false;  // species from Z
  std::size_t position = 0;
  std::optional<std::size_t> id;  // id:I:1
  // Numeric properties kept as quantities: the column and the quantity's name.
  std::vector<std::pair<std::size_t, std::string>> quantities;
};

// The names of the columns of a numeric property: "charge", or "forces[1]".."forces[3]".
void addQuantityColumns(const XyzProperty& p, std::size_t first, Columns& columns) {
  // Text properties give no quantity, but locateColumns still counts their columns, so what
  // follows them stays in place.
  if (p.type != 'R' && p.type != 'I' && p.type != 'L') return;
  for (int k = 0; k < p.count; ++k)
    columns.quantities.emplace_back(first + static_cast<std::size_t>(k),
                                    p.count == 1 ? p.name : p.name + "[" + std::to_string(k + 1) + "]");
}

// Returns the problem as text, or nothing when the columns are found. For
// "species:S:1:pos:R:3:forces:R:3" species is column 0, position starts at 1, the forces take 4 to
// 6 and total ends at 7.
std::optional<std::string> locateColumns(const XyzHeader& header, Columns& columns) {
  bool haveSpecies = false, haveZ = false, havePosition = false, haveLabel = false;
  std::size_t zColumn = 0, labelColumn = 0;
  for (const XyzProperty& p : header.properties) {
    // "label" and "id" have a meaning only in this exact form; an "id:R:1" falls through to the
    // last branch and becomes a quantity. A "species", "Z" or "pos" of the wrong form is refused
    // instead, as atoms cannot be read without them.
    if (p.name == "label" && p.type == 'S' && p.count == 1) {
      haveLabel = true;
      labelColumn = columns.total;
    } else if (p.name == "id" && p.type == 'I' && p.count == 1) {
      columns.id = columns.total;
    } else if (p.name == "species") {
      if (p.type != 'S' || p.count != 1) return "expected species:S:1 in Properties";
      haveSpecies = true;
      columns.species = columns.total;
    } else if (p.name == "Z") {
      if (p.type != 'I' || p.count != 1) return "expected Z:I:1 in Properties";
      haveZ = true;
      zColumn = columns.total;
    } else if (p.name == "pos") {
      if (p.type != 'R' || p.count != 3) return "expected pos:R:3 in Properties";
      havePosition = true;
      columns.position = columns.total;
    } else {
      addQuantityColumns(p, columns.total, columns);
    }
    columns.total += static_cast<std::size_t>(p.count);
  }
  if (!haveSpecies && !haveZ) return "expected a species or Z column in Properties";
  if (!havePosition) return "expected a pos column in Properties";
  // The order of preference is label, species, Z. With a label, atomicNumber stays false even
  // beside a Z column, so the label is taken as text and not as a number.
  if (haveLabel) {
    // The label column keeps what the species column could not (as this program writes
    // LAMMPS types): it names the species.
    columns.species = labelColumn;
  } else if (!haveSpecies) {
    columns.atomicNumber = true;
    columns.species = zColumn;
  }
  return std::nullopt;
}

struct QuantityColumn {
  std::size_t column;    // in the atom lines
  std::size_t quantity;  // in the frame's quantities
  bool logical;          // an L property: T/F
};

// Adds up the column counts as locateColumns does, so both agree on which property a column
// belongs to: after species:S:1 and pos:R:3, column 4 is in the third property.
bool isLogical(const XyzHeader& header, std::size_t column) {
  std::size_t first = 0;
  for (const XyzProperty& p : header.properties) {
    if (column < first + static_cast<std::size_t>(p.count)) return p.type == 'L';
    first += static_cast<std::size_t>(p.count);
  }
  return false;
}

// A logical is 1 or 0; a field that is no number (or no logical) is NaN.
double quantityValue(std::string_view field, bool logical) {
  // An unreadable quantity does not refuse the atom; NaN takes its place, so each quantity keeps
  // one value per atom. Case counts: "TRUE" is NaN.
  if (logical) {
    if (field == "T" || field == "True" || field == "true" || field == "1") return 1.0;
    if (field == "F" || field == "False" || field == "false" || field == "0") return 0.0;
    return std::numeric_limits<double>::quiet_NaN();
  }
  double value = 0.0;
  return parseReal(field, value) ? value : std::numeric_limits<double>::quiet_NaN();
}

FormatError badNumber(std::uint64_t line, std::size_t column, std::string_view field) {
  // Columns count from 0 in the code and from 1 in messages.
  return {line, "expected a number in column " + std::to_string(column + 1) + ", found " + quotedField(field)};
}

void appendNumber(std::string& out, double value) {
  // std::to_chars writes the shortest text that reads back as the same double, whatever the
  // locale. The longest, such as "-1.7976931348623157e+308", has 24 characters, so 32 are enough.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

void appendNumbers(std::string& out, const std::array<double, 3>& v) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) out += ' ';
    appendNumber(out, v[i]);
  }
}

// Parses one atom line (number counted as its piece counts) into frame through builder.
std::optional<FormatError> parseAtomLine(std::string_view line, std::uint64_t number, const XyzHeader& header,
                                         const Columns& columns, const std::vector<QuantityColumn>& quantities,
                                         std::vector<std::string_view>& fields, FrameBuilder& builder, Frame& frame) {
  // The caller hands in the same fields for line after line, so their memory is used again instead
  // of being allocated for each atom.
  splitFields(line, fields);
  // When header.declared is set, the number of fields must match exactly; otherwise more fields
  // than needed are accepted and the extra ones ignored. Either way the indexes used below are
  // within fields.
  if (header.declared ? fields.size() != columns.total : fields.size() < columns.total)
    return FormatError{
        number, "expected " + std::to_string(columns.total) + " columns, found " + std::to_string(fields.size())};
  double position[3];
  for (std::size_t k = 0; k < 3; ++k)
    if (!parseReal(fields[columns.position + k], position[k]))
      return badNumber(number, columns.position + k, fields[columns.position + k]);
  std::string_view label = fields[columns.species];
  if (columns.atomicNumber) {
    long long z = 0;
    // An empty symbol covers both cases, a field that is no integer and a number that has no
    // element.
    const std::string_view symbol = parseInteger(label, z) ? elementSymbol(z) : std::string_view();
    if (symbol.empty())
      return FormatError{number, "expected an atomic number in column " + std::to_string(columns.species + 1) +
                                     ", found " + quotedField(label)};
    label = symbol;
  }
  if (columns.id) {
    long long id = 0;
    if (!parseInteger(fields[*columns.id], id))
      return FormatError{number, "expected an integer id in column " + std::to_string(*columns.id + 1) + ", found " +
                                     quotedField(fields[*columns.id])};
    frame.identity.ids.push_back(id);
  }
  // frame is the piece's own here, and its columns are numbered as in quantities, not as in the
  // final frame. An error after these values were appended leaves the columns uneven, which does
  // no harm because it refuses the whole frame.
  for (std::size_t k = 0; k < quantities.size(); ++k)
    frame.quantities.columns[k].push_back(quantityValue(fields[quantities[k].column], quantities[k].logical));
  if (!builder.add(position[0], position[1], position[2], label)) return FormatError{number, kOutOfRange};
  return std::nullopt;
}

}  // namespace

// For a count of 3 this passes the count line, the comment line and three more lines, and leaves
// the reader where the next frame starts. Blank lines are passed over only before the count.
ScanResult scanXyzFrame(LineReader& in) {
  std::string_view line;
  // Running out of lines here is the normal end of the file, unless the stream failed.
  if (!nextNonBlank(in, line)) return in.failed() ? scanBroken(missingLine(in, "")) : scanEnd();
  std::uint64_t count = 0;
  if (auto error = readCount(in, line, count)) return scanBroken(*error);
  if (!in.next(line)) return scanBroken(missingLine(in, "expected the comment line"));
  const std::uint64_t skipped = in.skip(count);
  if (skipped < count) {
    // A stop also comes back as a broken frame; Trajectory::buildIndex looks at in.stopped() first
    // and ignores it.
    if (in.failed() || in.stopped()) return scanBroken(missingLine(in, ""));
    return scanBroken({in.lineNumber() + 1, "expected " + std::to_string(count) + " atom lines, found " +
                                                std::to_string(skipped) + " before the end of the file"});
  }
  return scanFrame();
}

// The order matters: the count bounds the memory and the lines to read, the comment gives the
// columns, and only with both can atom lines be parsed. The comment must be taken apart before the
// next read, since line is a view that the reader fills again.
std::optional<FormatError> readXyzFrame(LineReader& in, Frame& frame) {
  FrameBuilder builder(frame);
  std::string_view line;
  if (!nextNonBlank(in, line)) return missingLine(in, "expected the atom count");
  std::uint64_t count = 0;
  if (auto error = readCount(in, line, count)) return error;
  if (!in.next(line)) return missingLine(in, "expected the comment line");
  XyzHeader header;
  if (auto problem = parseXyzComment(line, header)) return FormatError{in.lineNumber(), *problem};
  Columns columns;
  if (auto problem = locateColumns(header, columns)) return FormatError{in.lineNumber(), *problem};

  // The count is only what the file claims, so the bytes left limit the memory reserved: 800 bytes
  // can hold no more than about 100 atom lines, whatever the count says. When the size is not
  // known, room for 65536 atoms is made and the vectors grow from there.
  const std::optional<std::uint64_t> left = in.bytesLeft();
  builder.reserve(count, left ? *left / kSmallestAtomLine + 1 : 65536);
  std::vector<std::int64_t>& ids = frame.identity.ids;
  const auto room =
      static_cast<std::size_t>(std::min<std::uint64_t>(count, left ? *left / kSmallestAtomLine + 1 : 65536));
  if (columns.id) ids.reserve(room);
  // A name given twice keeps its first column.
  std::vector<QuantityColumn> quantities;
  for (const auto& [column, name] : columns.quantities)
    if (!frame.quantities.find(name)) {
      frame.quantities.add(name).reserve(room);
      // The new quantity is the last column of the frame, hence the size less one. When a doubled
      // name was left out, the positions in quantities and in columns.quantities differ.
      quantities.push_back({column, frame.quantities.columns.size() - 1, isLogical(header, column)});
    }
  // The atom lines, read in pieces on every core.
  struct Piece {
    // Each piece fills its own frame, so pieces parsed at the same time share no data they write
    // to.
    PieceOutcome outcome;
    Frame frame;
  };
  auto parse = [&](std::string_view text, Piece& piece) {
    FrameBuilder local(piece.frame);
    // One column per entry of quantities, so that parseAtomLine can index them; names are not
    // needed in a piece.
    piece.frame.quantities.columns.resize(quantities.size());
    std::vector<std::string_view> fields;
    forEachPieceLine(text, piece.outcome, [&](std::string_view atomLine, std::uint64_t number) {
      return parseAtomLine(atomLine, number, header, columns, quantities, fields, local, piece.frame);
    });
  };
  // Everything is appended at the end, so atoms, ids and quantities stay matched only when all
  // three are joined here, and keep the order of the file only when the pieces come in that order.
  auto join = [&](Piece& piece) -> std::optional<FormatError> {
    builder.append(piece.frame);
    ids.insert(ids.end(), piece.frame.identity.ids.begin(), piece.frame.identity.ids.end());
    for (std::size_t k = 0; k < quantities.size(); ++k) {
      // Column k of the piece goes to the column the quantity has in the whole frame, which need
      // not be k.
      std::vector<double>& column = frame.quantities.columns[quantities[k].quantity];
      column.insert(column.end(), piece.frame.quantities.columns[k].begin(), piece.frame.quantities.columns[k].end());
    }
    return std::nullopt;
  };
  std::uint64_t read = 0;
  if (auto error = readLinesInPieces<Piece>(in, count, &read, parse, join)) return error;
  // Fewer lines than the count is an error even when every line read was good.
  if (read < count)
    return missingLine(in, "expected " + std::to_string(count) + " atom lines, found " + std::to_string(read));
  if (header.lattice) {
    // The nine numbers are the three vectors one after the other: "10 0 0 0 12 0 0 0 9" gives a =
    // (10, 0, 0), b = (0, 12, 0) and c = (0, 0, 9). Origin and periodicity keep the defaults of
    // Cell when the comment gives none.
    const auto& l = *header.lattice;
    Cell cell;
    cell.a = {l[0], l[1], l[2]};
    cell.b = {l[3], l[4], l[5]};
    cell.c = {l[6], l[7], l[8]};
    if (header.origin) cell.origin = *header.origin;
    if (header.pbc) cell.periodic = *header.pbc;
    frame.cell = cell;
  }
  return std::nullopt;
}

namespace {

// The atomic number a label stands for as an element symbol (X is 0), -1 for none.
long long atomicNumberOfSymbol(std::string_view label) {
  // The match is exact, case included: "Ca" is calcium, but "CA" gives -1 and so needs the label
  // column. The search runs once per label, not per atom.
  for (long long z = 0; z <= 118; ++z)
    if (elementSymbol(z) == label) return z;
  return -1;
}

// What the species column holds for a label that is no element symbol, so that other
// programs read the file: the element of a type number (1 for H, 2 for He), as readers
// of LAMMPS files number types, else X, the placeholder element.
std::string speciesColumnFor(const std::string& label) {
  long long type = 0;
  if (parseInteger(label, type) && type >= 1 && type <= 118) return std::string(elementSymbol(type));
  return "X";
}

void appendPbc(std::string& out, const std::array<bool, 3>& periodic) {
  out += " pbc=\"";
  for (std::size_t k = 0; k < 3; ++k) {
    if (k > 0) out += ' ';
    out += periodic[k] ? 'T' : 'F';
  }
  out += '"';
}

// Hands out the extended XYZ text of frame in pieces of about a megabyte, so a large
// frame is written without a second copy of it in memory.
template <class Take>
void produceXyz(const Frame& frame, Take take) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  // A label that would not read back as one column is written with blanks replaced.
  std::vector<std::string> labels(frame.names);
  // Blanks and control bytes would split a label or the line: "my atom" would read back as two
  // fields and upset the column count, so it becomes "my_atom".
  for (std::string& label : labels) {
    if (label.empty()) label = "X";
    for (char& c : label)
      if (static_cast<unsigned char>(c) <= ' ' || c == '"') c = '_';
  }
  // Labels that are no element symbols go to a label column of their own.
  std::vector<std::string> species(labels);
  bool labelColumn = false;
  // Labels C, CA and 2 give the species C, X and He. One such label is enough for a label column
  // on every atom line, and each atom then repeats its full label there, C included.
  for (std::string& s : species)
    if (atomicNumberOfSymbol(s) < 0) {
      s = speciesColumnFor(s);
      labelColumn = true;
    }
  // Ids are written only when there is exactly one per atom, which also keeps ids[i] below within
  // range.
  const bool idColumn = !frame.identity.ids.empty() && frame.identity.ids.size() == frame.atomCount();

  std::string out;
  // The size is tested after a whole line, so a piece runs a little past kPiece; the extra room
  // usually spares a reallocation.
  out.reserve(kPiece + 256);
  out += std::to_string(frame.atomCount());
  out += '\n';
  if (frame.cell) {
    const Cell& cell = *frame.cell;
    out += "Lattice=\"";
    appendNumbers(out, cell.a);
    out += ' ';
    appendNumbers(out, cell.b);
    out += ' ';
    appendNumbers(out, cell.c);
    out += "\" ";
  }
  // The order named here has to be that of the fields in the loop below: species, position, id,
  // label. With both extra columns an atom reads "He 0 0 1.5 7 2", for id 7 and label 2.
  out += "Properties=species:S:1:pos:R:3";
  if (idColumn) out += ":id:I:1";
  if (labelColumn) out += ":label:S:1";
  if (frame.cell) {
    appendPbc(out, frame.cell->periodic);
    // A zero origin is left out, so a reader without an Origin entry has to take it as zero.
    if (frame.cell->origin != std::array<double, 3>{}) {
      out += " Origin=\"";
      appendNumbers(out, frame.cell->origin);
      out += '"';
    }
  }
  out += '\n';
  for (std::size_t i = 0; i < frame.atomCount(); ++i) {
    // A species number with no name is written as X; a negative one turns into a very large value
    // in the cast and is caught by the same test.
    const auto sp = static_cast<std::size_t>(frame.species[i]);
    const bool known = sp < labels.size();
    out += known ? species[sp] : std::string("X");
    out += ' ';
    appendNumber(out, frame.x[i]);
    out += ' ';
    appendNumber(out, frame.y[i]);
    out += ' ';
    appendNumber(out, frame.z[i]);
    if (idColumn) {
      out += ' ';
      out += std::to_string(frame.identity.ids[i]);
    }
    if (labelColumn) {
      out += ' ';
      out += known ? labels[sp] : std::string("X");
    }
    out += '\n';
    // Pieces end at line ends. Clearing keeps the memory, so the next piece is built in the same
    // buffer.
    if (out.size() >= kPiece) {
      take(std::string_view(out));
      out.clear();
    }
  }
  // Hands over what is left, which for a frame without atoms is just the count and comment lines.
  take(std::string_view(out));
}

}  // namespace

bool isXyzFileName(std::string_view name) {
  auto endsWith = [name](std::string_view suffix) {
    // A name has to have something before the suffix, so ".xyz" alone is refused. Capitals of the
    // name are lowered, as in "WATER.XYZ", so the suffixes themselves must be given in small
    // letters.
    if (name.size() <= suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
      const char c = name[name.size() - suffix.size() + i];
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != suffix[i]) return false;
    }
    return true;
  };
  // ".extxyz" needs its own test, since such a name has no point right before "xyz".
  return endsWith(".xyz") || endsWith(".extxyz");
}

std::string xyzText(const Frame& frame) {
  std::string text;
  produceXyz(frame, [&text](std::string_view piece) { text += piece; });
  return text;
}

bool writeXyzFile(const std::string& path, const Frame& frame, Messages& messages) {
  auto warn = [&](std::string text) { messages.push_back({MessageKind::ViewOwned, "Warning !", std::move(text)}); };
  SafeFileWriter file;
  if (!file.open(path)) {
    warn("XYZ File Open failed !");
    return false;
  }
  // No result is looked at for single pieces; commit() below decides whether the file was written,
  // and its false becomes the message.
  produceXyz(frame, [&file](std::string_view piece) { file.write(piece); });
  if (!file.commit()) {
    warn("XYZ File Write failed ! (" + file.error() + ")");
    return false;
  }
  return true;
}
