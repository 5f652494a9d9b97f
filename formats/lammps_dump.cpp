/*
 * Turns dump text into frames, with readHeader gathering the atom count, box and column names up
 * to the ITEM: ATOMS line for both entry points. The scan then just skips the atom lines. The full
 * read works out from the column names where positions, species, ids and other quantities stand,
 * and fixes this in an AtomColumns that all parsers share. Each piece of lines goes through its
 * own AtomLineParser into its own Frame, and join appends these to the result. The box is stored
 * last, once the number of atoms has proved right.
 */
#include "formats/lammps_dump.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "formats/frame_builder.h"
#include "formats/line_pieces_reading.h"
#include "formats/text_fields.h"

namespace {

constexpr std::string_view kItem = "ITEM:";
// The shortest usable line has a species and three positions of one character each, such as "1 0 0
// 0": seven characters and a line end.
constexpr std::uint64_t kSmallestAtomLine = 8;
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// What the sections before the atoms yield. The optionals tell a section that never came from one
// holding zero, and a section that is repeated replaces the earlier value.
struct DumpHeader {
  std::optional<std::uint64_t> count;
  std::optional<Cell> cell;
  std::vector<std::string> columns;
};

// substr shortens itself at the end of the text, so a line shorter than the prefix simply does not
// match.
bool isItem(std::string_view line) { return line.substr(0, kItem.size()) == kItem; }

std::string_view itemName(std::string_view line) { return trimBlanks(line.substr(kItem.size())); }

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::optional<FormatError> readBox(LineReader& in, std::string_view item, Cell& cell) {
  std::vector<std::string_view> flags;
  // The caller has already matched this prefix. The flags are views into the ITEM line, so
  // everything needed from them is worked out before the reader moves on to the bounds.
  splitFields(item.substr(std::string_view("BOX BOUNDS").size()), flags);
  const bool triclinic = flags.size() >= 3 && flags[0] == "xy" && flags[1] == "xz" && flags[2] == "yz";
  if (!flags.empty() && flags[0] == "abc")
    return FormatError{in.lineNumber(), "expected an orthogonal or triclinic box, found a general triclinic one"};
  // The boundary of each direction (pp periodic; f, s, m not), after the tilt names.
  std::array<bool, 3> periodic{true, true, true};
  // In "BOX BOUNDS xy xz yz pp pp ff" the boundaries start at flag 3 and give periodic, periodic,
  // not periodic. With fewer flags than needed, all directions stay periodic.
  const std::size_t boundaryAt = triclinic ? 3 : 0;
  if (flags.size() >= boundaryAt + 3)
    for (std::size_t k = 0; k < 3; ++k) periodic[k] = flags[boundaryAt + k].front() == 'p';
  const std::size_t wanted = triclinic ? 3 : 2;
  double bound[3][3] = {};
  std::vector<std::string_view> fields;
  std::string_view line;
  for (auto& row : bound) {
    if (!in.next(line)) return missingLine(in, "expected a line of box bounds");
    splitFields(line, fields);
    if (fields.size() != wanted)
      return FormatError{in.lineNumber(), "expected " + std::to_string(wanted) + " numbers of box bounds, found " +
                                              std::to_string(fields.size()) + " columns"};
    for (std::size_t k = 0; k < wanted; ++k)
      if (!parseReal(fields[k], row[k]))
        return FormatError{in.lineNumber(), "expected a number of box bounds, found " + quotedField(fields[k])};
  }
  // An orthogonal box has no third column, so the tilts stay 0 and the corrections below change
  // nothing.
  const double xy = bound[0][2], xz = bound[1][2], yz = bound[2][2];
  // Takes the tilts back out of the bounding box. For x bounds -2 and 13 with xy = 3 and xz = -2,
  // the smallest shift is -2 and the largest 3, so xlo = 0, xhi = 10 and a = (10, 0, 0).
  const double xlo = bound[0][0] - std::min({0.0, xy, xz, xy + xz});
  const double xhi = bound[0][1] - std::max({0.0, xy, xz, xy + xz});
  const double ylo = bound[1][0] - std::min(0.0, yz);
  const double yhi = bound[1][1] - std::max(0.0, yz);
  const double zlo = bound[2][0], zhi = bound[2][1];
  cell = Cell{};
  cell.a = {xhi - xlo, 0.0, 0.0};
  cell.b = {xy, yhi - ylo, 0.0};
  cell.c = {xz, yz, zhi - zlo};
  cell.origin = {xlo, ylo, zlo};
  cell.periodic = periodic;
  // Each bound may be a valid number and their difference still overflow, so the finished cell is
  // checked.
  if (!isFiniteCell(cell)) return FormatError{in.lineNumber(), kOutOfRange};
  return std::nullopt;
}

// Reads the sections of a frame up to and with its ITEM: ATOMS line. *end is set when
// only blank lines were left before the first section.
std::optional<FormatError> readHeader(LineReader& in, DumpHeader& header, bool* end) {
  std::string_view line;
  // The loop over an unknown section stops only after reading the next ITEM line. Without this
  // flag that line would be lost and its section missed.
  bool pending = false;  // line holds an ITEM line not yet handled
  bool started = false;
  for (;;) {
    if (!pending) {
      if (!in.next(line)) {
        if (!started && !in.failed()) {
          *end = true;
          return std::nullopt;
        }
        return missingLine(in, started ? "expected ITEM: ATOMS" : "expected an ITEM line");
      }
      // Blank lines are let through only ahead of the first section; after that, a blank line
      // where an ITEM line is due is an error.
      if (!started && isBlankLine(line)) continue;
    }
    pending = false;
    if (!isItem(line)) return FormatError{in.lineNumber(), "expected an ITEM line, found " + quotedField(line)};
    started = true;
    const std::string_view item = itemName(line);
    if (item == "TIMESTEP") {
      long long step = 0;
      if (!in.next(line)) return missingLine(in, "expected the timestep");
      // The timestep is checked but not kept.
      if (!parseInteger(trimBlanks(line), step))
        return FormatError{in.lineNumber(), "expected the timestep, found " + quotedField(line)};
    } else if (item == "NUMBER OF ATOMS") {
      std::uint64_t count = 0;
      if (!in.next(line)) return missingLine(in, "expected the number of atoms");
      if (!parseCount(trimBlanks(line), count))
        return FormatError{in.lineNumber(), "expected the number of atoms, found " + quotedField(line)};
      header.count = count;
    } else if (startsWith(item, "BOX BOUNDS")) {
      Cell cell;
      if (auto error = readBox(in, item, cell)) return error;
      header.cell = cell;
    } else if (startsWith(item, "ATOMS")) {
      // The atom lines carry no end mark, so their number must be known first. A missing box is
      // accepted here, as only scaled positions need one.
      if (!header.count) return FormatError{in.lineNumber(), "expected ITEM: NUMBER OF ATOMS before ITEM: ATOMS"};
      std::vector<std::string_view> names;
      splitFields(item.substr(5), names);
      // Copied into strings because the header is used long after the reader has left this line.
      header.columns.assign(names.begin(), names.end());
      return std::nullopt;
    } else {
      // Another section: its lines run to the next ITEM line.
      while ((pending = in.next(line)) && !isItem(line)) {
      }
      if (!pending) return missingLine(in, "expected ITEM: ATOMS");
    }
  }
}

std::optional<std::size_t> findColumn(const std::vector<std::string>& columns, std::string_view name) {
  // Names must match exactly, including letter case; of two columns with the same name the first
  // is taken.
  const auto it = std::find(columns.begin(), columns.end(), name);
  if (it == columns.end()) return std::nullopt;
  return static_cast<std::size_t>(it - columns.begin());
}

// Where the atom lines hold what: the columns by name and by role.
struct AtomColumns {
  // Held by reference, like kept below, so the header and the kept list must outlive every parser.
  const std::vector<std::string>& names;
  std::array<std::size_t, 3> position;
  const Cell* scaledBy;  // the box of scaled positions, else nullptr
  // At least one of element and type must be set: the parser uses type unchecked when there is no
  // element.
  std::optional<std::size_t> element, type, id;
  const std::vector<std::size_t>& kept;  // the columns kept as quantities
};

// Parses atom lines into a frame through a builder; remembers the last type read, as
// atoms of one type usually follow each other.
class AtomLineParser {
 public:
  AtomLineParser(const AtomColumns& columns, FrameBuilder& builder, Frame& frame)
      : c_(columns), builder_(builder), frame_(frame) {}

  std::optional<FormatError> parse(std::string_view line, std::uint64_t number) {
    splitFields(line, fields_);
    // Checked first, because every column index used below relies on the line having as many
    // fields as there are names.
    if (fields_.size() != c_.names.size())
      return FormatError{
          number, "expected " + std::to_string(c_.names.size()) + " columns, found " + std::to_string(fields_.size())};
    double p[3];
    for (std::size_t k = 0; k < 3; ++k)
      if (!parseReal(fields_[c_.position[k]], p[k]))
        return FormatError{number, "expected a number in column " + c_.names[c_.position[k]] + ", found " +
                                       quotedField(fields_[c_.position[k]])};
    if (c_.scaledBy) {
      const Cell& c = *c_.scaledBy;
      // The scaled values are copied since the loop overwrites p. With origin (1, 0, 0), a = (10,
      // 0, 0), b = (2, 8, 0) and scaled position (0.5, 0.25, 0), x = 1 + 5 + 0.5 = 6.5 and y = 2.
      const double s0 = p[0], s1 = p[1], s2 = p[2];
      for (std::size_t k = 0; k < 3; ++k) p[k] = c.origin[k] + s0 * c.a[k] + s1 * c.b[k] + s2 * c.c[k];
    }
    std::string_view label;
    if (c_.element) {
      label = fields_[*c_.element];
    } else if (fields_[*c_.type] == typeField_) {
      label = typeText_;
    } else {
      long long value = 0;
      if (!parseInteger(fields_[*c_.type], value))
        return FormatError{number, "expected an integer in column type, found " + quotedField(fields_[*c_.type])};
      // The raw field is stored for comparing with the next line, and beside it the label made
      // from its integer. Both change together, and only after the field has parsed.
      typeField_.assign(fields_[*c_.type]);
      typeText_ = std::to_string(value);
      label = typeText_;
    }
    if (c_.id) {
      long long value = 0;
      if (!parseInteger(fields_[*c_.id], value))
        return FormatError{number, "expected an integer in column id, found " + quotedField(fields_[*c_.id])};
      frame_.identity.ids.push_back(value);
    }
    for (std::size_t k = 0; k < c_.kept.size(); ++k) {
      double value = 0.0;
      // A value that does not parse still takes its place, so entry i of each column belongs to
      // atom i.
      frame_.quantities.columns[k].push_back(parseReal(fields_[c_.kept[k]], value) ? value : kNotANumber);
    }
    // By now the id and quantities of this atom are stored, so after a refusal the arrays differ
    // in length and the frame must be dropped.
    if (!builder_.add(p[0], p[1], p[2], label)) return FormatError{number, kOutOfRange};
    return std::nullopt;
  }

 private:
  const AtomColumns& c_;
  FrameBuilder& builder_;
  Frame& frame_;
  std::vector<std::string_view> fields_;
  std::string typeField_, typeText_;  // the last type column read, and its label
};

}  // namespace

ScanResult scanLammpsDumpFrame(LineReader& in) {
  DumpHeader header;
  bool end = false;
  if (auto error = readHeader(in, header, &end)) return scanBroken(*error);
  if (end) return scanEnd();
  // The count is set whenever readHeader returns without an error and without end, so it can be
  // used directly.
  const std::uint64_t skipped = in.skip(*header.count);
  if (skipped < *header.count) {
    if (in.failed() || in.stopped()) return scanBroken(missingLine(in, ""));
    return scanBroken({in.lineNumber() + 1, "expected " + std::to_string(*header.count) + " atom lines, found " +
                                                std::to_string(skipped) + " before the end of the file"});
  }
  return scanFrame();
}

std::optional<FormatError> readLammpsDumpFrame(LineReader& in, Frame& frame) {
  FrameBuilder builder(frame);
  DumpHeader header;
  bool end = false;
  if (auto error = readHeader(in, header, &end)) return error;
  if (end) return missingLine(in, "expected an ITEM line");
  const std::uint64_t itemLine = in.lineNumber();

  // Positions: the first complete set of columns, in order of preference.
  static const std::array<std::array<std::string_view, 3>, 4> kSets = {
      {{"x", "y", "z"}, {"xu", "yu", "zu"}, {"xs", "ys", "zs"}, {"xsu", "ysu", "zsu"}}};
  std::array<std::size_t, 3> position{};
  std::optional<std::size_t> set;
  // A set counts only when complete: columns x y xu yu zu give the second set, and x and y are
  // then kept as quantities.
  for (std::size_t s = 0; s < kSets.size() && !set; ++s) {
    const auto cx = findColumn(header.columns, kSets[s][0]), cy = findColumn(header.columns, kSets[s][1]),
               cz = findColumn(header.columns, kSets[s][2]);
    if (cx && cy && cz) {
      position = {*cx, *cy, *cz};
      set = s;
    }
  }
  if (!set) return FormatError{itemLine, "expected position columns x y z, xu yu zu, xs ys zs or xsu ysu zsu"};
  // Sets 2 and 3 in kSets are the scaled ones, so a change to the order of the table must be
  // matched here.
  const bool scaled = *set >= 2;
  if (scaled && !header.cell) return FormatError{itemLine, "expected ITEM: BOX BOUNDS for scaled positions"};
  const std::optional<std::size_t> element = findColumn(header.columns, "element");
  const std::optional<std::size_t> type = findColumn(header.columns, "type");
  if (!element && !type) return FormatError{itemLine, "expected an element or type column"};
  const std::optional<std::size_t> id = findColumn(header.columns, "id");
  // Every other column is kept as a quantity under its name: the type too when the
  // species come from the elements.
  std::vector<std::size_t> kept;
  // An absent optional equals no index and so excludes nothing. For the columns id type element x
  // y z vx, kept is {1, 6}: type and vx.
  for (std::size_t c = 0; c < header.columns.size(); ++c)
    if (c != position[0] && c != position[1] && c != position[2] && c != element && (c != type || element) && c != id)
      kept.push_back(c);

  const std::uint64_t count = *header.count;
  const std::optional<std::uint64_t> left = in.bytesLeft();
  builder.reserve(count, left ? *left / kSmallestAtomLine + 1 : 65536);
  std::vector<std::int64_t>& ids = frame.identity.ids;
  const auto room =
      static_cast<std::size_t>(std::min<std::uint64_t>(count, left ? *left / kSmallestAtomLine + 1 : 65536));
  if (id) ids.reserve(room);
  // Columns are added in the order of kept to a frame the builder has cleared, so
  // quantities.columns[k] belongs to kept[k]; the parser and join both rely on this.
  for (const std::size_t c : kept) frame.quantities.add(header.columns[c]).reserve(room);
  const AtomColumns layout{header.columns, position, scaled ? &*header.cell : nullptr, element, type, id, kept};
  // The atom lines, read in pieces on every core.
  struct Piece {
    PieceOutcome outcome;
    Frame frame;
  };
  auto parse = [&](std::string_view text, Piece& piece) {
    FrameBuilder local(piece.frame);
    // Comes after the local builder, whose constructor clears the piece's frame. These columns
    // need no names, as they are matched by position.
    piece.frame.quantities.columns.resize(kept.size());
    AtomLineParser parser(layout, local, piece.frame);
    forEachPieceLine(text, piece.outcome,
                     [&](std::string_view atomLine, std::uint64_t number) { return parser.parse(atomLine, number); });
  };
  auto join = [&](Piece& piece) -> std::optional<FormatError> {
    // Positions and species, ids and quantities of a piece are all appended in this one step,
    // which keeps them lined up atom by atom.
    builder.append(piece.frame);
    ids.insert(ids.end(), piece.frame.identity.ids.begin(), piece.frame.identity.ids.end());
    for (std::size_t k = 0; k < kept.size(); ++k) {
      std::vector<double>& column = frame.quantities.columns[k];
      column.insert(column.end(), piece.frame.quantities.columns[k].begin(), piece.frame.quantities.columns[k].end());
    }
    return std::nullopt;
  };
  std::uint64_t read = 0;
  if (auto error = readLinesInPieces<Piece>(in, count, &read, parse, join)) return error;
  if (read < count)
    return missingLine(in, "expected " + std::to_string(count) + " atom lines, found " + std::to_string(read));
  // Stays empty when the frame had no BOX BOUNDS section.
  frame.cell = header.cell;
  return std::nullopt;
}
