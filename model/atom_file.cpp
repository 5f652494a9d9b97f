#include "model/atom_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/commit_frame.h"
#include "model/number_text.h"
#include "model/parallel_parts.h"

namespace {

constexpr int kLineLimit = kLineBufferSize - 1;  // 255 characters without a line end stop a line

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\0'; }

bool isCommentStart(char c) { return c == '!' || c == '#' || c == '/' || c == 'C' || c == 'c'; }

// Cuts the next token out of line[pos..kLineLimit): separators become NUL.
// Returns the token start, or nullptr when no token is left.
char* nextToken(char* line, int& pos) {
  while (pos < kLineLimit && isSeparator(line[pos])) line[pos++] = '\0';
  if (pos >= kLineLimit) return nullptr;
  char* start = line + pos;
  while (pos < kLineLimit && !isSeparator(line[pos])) ++pos;
  if (pos < kLineLimit) line[pos++] = '\0';
  return start;
}

// True when the line holds at least four tokens (an atom), without storing anything.
bool holdsAtom(const char* line) {
  int tokens = 0;
  bool inToken = false;
  for (int i = 0; i < kLineLimit; ++i) {
    const bool separator = isSeparator(line[i]);
    if (!separator && !inToken && ++tokens == 4) return true;
    inToken = !separator;
  }
  return false;
}

void reserveFor(Frame& frame, std::uint64_t atoms) {
  const auto n = static_cast<std::size_t>(atoms);
  frame.x.reserve(n);
  frame.y.reserve(n);
  frame.z.reserve(n);
  frame.species.reserve(n);
}

// Reads in and moves its atoms into the scene: atoms replaced, species appended.
AtomLoadResult loadInto(SceneState& s, LineSource& in) {
  Frame frame;
  const AtomLoadResult result = readAtomFrame(in, SpeciesNameTable::of(s), frame);
  commitAtoms(s, frame);
  return result;
}

}  // namespace

int parseAtomLine(char* line, double& x, double& y, double& z, int& species, SpeciesNameTable& names) {
  line[kLineBufferSize - 1] = '\0';
  int pos = 0;
  double* const coordinates[3] = {&x, &y, &z};
  for (double* coordinate : coordinates) {
    const char* token = nextToken(line, pos);
    if (!token) return kParseAtomTooFewTokens;
    *coordinate = readNumberText(token);
  }
  const char* name = nextToken(line, pos);
  if (!name) return kParseAtomTooFewTokens;
  const int index = names.intern(name);
  if (index < 0) return kParseAtomSpeciesFull;
  species = index;
  return kParseAtomOk;
}

int parseAtomLine(char* line, double& x, double& y, double& z, int& species) {
  SceneState& s = scene();
  SpeciesNameTable names = SpeciesNameTable::of(s);
  const int rc = parseAtomLine(line, x, y, z, species, names);
  if (rc == kParseAtomOk) commitSpeciesNames(s, names);
  return rc;
}

int internSpecies(const char* name) {
  SceneState& s = scene();
  SpeciesNameTable names = SpeciesNameTable::of(s);
  const int index = names.intern(name);
  if (index >= 0) commitSpeciesNames(s, names);
  return index;
}

namespace {

// Where the serial reading of lines stands: atoms read and whether the last line that was
// no comment failed.
struct LinesState {
  int count = 0;
  bool lastFailed = false;
  bool sawDataLine = false;  // a line that is no comment was read
};

// Reads the lines of in into frame (appending), interning species in names; stops at the
// capacities (flags in result). Returns the readLine code that ended the reading.
int readAtomLines(LineSource& in, SpeciesNameTable& names, Frame& frame, LinesState& state, AtomLoadResult& result) {
  char line[kLineBufferSize];
  int code;
  while ((code = readLine(in, line)) == kReadLineOk) {
    if (isCommentStart(line[0])) continue;
    state.sawDataLine = true;
    const int slot = state.count;
    if (slot >= kAtomCapacity) {
      if (holdsAtom(line)) {
        result.atomLimitReached = true;
        return kReadLineEof;
      }
      state.lastFailed = true;
      continue;
    }
    double x = 0, y = 0, z = 0;
    int species = 0;
    const int rc = parseAtomLine(line, x, y, z, species, names);
    if (rc == kParseAtomSpeciesFull) {
      result.speciesLimitReached = true;
      return kReadLineEof;
    }
    if (rc == kParseAtomOk) {
      frame.x.push_back(x);
      frame.y.push_back(y);
      frame.z.push_back(z);
      frame.species.push_back(species);
    }
    state.lastFailed = rc != kParseAtomOk;
    if (!state.lastFailed) state.count = slot + 1;
  }
  return code;
}

// One piece of a block read on its own: its atoms with species of its own table.
struct AtomPiece {
  Frame frame;
  SpeciesNameTable names;
  LinesState state;
  AtomLoadResult result;
  int code = kReadLineEof;
  bool stopped = false;  // a byte 0x1A ended the data
};

// A memory source over text that ends the way the data ended: at a line end or the end of
// the data, or with the read error that ended it.
LineSource pieceSource(std::string_view text, bool errorAtEnd) {
  return errorAtEnd ? LineSource::fromMemoryThenError(text) : LineSource::fromMemory(text);
}

// Whether piece, read on its own, can be joined as it is: no capacity was reached, its
// atoms fit and its species find room after those read before.
bool joinable(const AtomPiece& piece, int count) {
  return !piece.result.atomLimitReached && !piece.result.speciesLimitReached &&
         piece.state.count <= kAtomCapacity - count;
}

// Appends piece to frame, its species mapped to names; false (nothing appended) when a
// species finds no room.
bool joinPiece(const AtomPiece& piece, SpeciesNameTable& names, Frame& frame) {
  SpeciesNameTable tried = names;
  int map[kSpeciesCapacity];
  for (int i = 0; i <= piece.names.last; ++i)
    if ((map[i] = tried.intern(piece.names.name[i])) < 0) return false;
  names = tried;
  frame.x.insert(frame.x.end(), piece.frame.x.begin(), piece.frame.x.end());
  frame.y.insert(frame.y.end(), piece.frame.y.begin(), piece.frame.y.end());
  frame.z.insert(frame.z.end(), piece.frame.z.begin(), piece.frame.z.end());
  for (const int s : piece.frame.species) frame.species.push_back(map[s]);
  return true;
}

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;  // read while it is in the cache

// Where the block's whole lines end: after its last LF, else after its last CR that is not
// its last byte (the LF of a CR LF may follow); 0 when the block ends inside its first line.
std::size_t wholeLinesEnd(std::string_view block) {
  const std::size_t lf = block.rfind('\n');
  if (lf != std::string_view::npos) return lf + 1;
  const std::size_t cr = block.size() > 1 ? block.rfind('\r', block.size() - 2) : std::string_view::npos;
  return cr == std::string_view::npos ? 0 : cr + 1;
}

// Reads text, whole lines of the data (all that is left of it when it ends with the
// data), cut into pieces read at once. The first piece is read on into the frame itself, as
// the serial reading reads it; the others each on their own, then joined in order. A piece
// that reaches a capacity, or whose atoms or species would, is read again after those
// before it, line by line, as the serial reading does: the result is that of the serial
// reading in every case. Returns the code that ended the reading, or nullopt when it goes
// on after text.
std::optional<int> readBlock(std::string_view text, bool errorAtEnd, int parts, std::vector<AtomPiece>& pieces,
                             SpeciesNameTable& names, Frame& frame, LinesState& state, AtomLoadResult& result) {
  const std::vector<std::size_t> ends = pieceEnds(text, parts);
  if (pieces.size() < ends.size()) pieces.resize(ends.size());
  auto pieceText = [&](std::size_t k) {
    const std::size_t from = k == 0 ? 0 : ends[k - 1];
    return text.substr(from, ends[k] - from);
  };
  // Only the last piece of the data meets the read error.
  auto sourceOf = [&](std::size_t k) { return pieceSource(pieceText(k), errorAtEnd && k + 1 == ends.size()); };
  int firstCode = kReadLineEof;
  bool firstStopped = false;
  runInParts(static_cast<int>(ends.size()), [&](int part) {
    const auto k = static_cast<std::size_t>(part);
    LineSource source = sourceOf(k);
    if (k == 0) {
      firstCode = readAtomLines(source, names, frame, state, result);
      firstStopped = source.stopped();
      return;
    }
    AtomPiece& piece = pieces[k];
    piece.frame.clear();
    piece.names = SpeciesNameTable{};
    piece.state = LinesState{};
    piece.result = AtomLoadResult{};
    piece.code = readAtomLines(source, piece.names, piece.frame, piece.state, piece.result);
    piece.stopped = source.stopped();
  });
  if (firstCode != kReadLineEof || firstStopped || result.atomLimitReached || result.speciesLimitReached)
    return firstCode;
  for (std::size_t k = 1; k < ends.size(); ++k) {
    AtomPiece& piece = pieces[k];
    if (!joinable(piece, state.count) || !joinPiece(piece, names, frame)) {
      LineSource source = sourceOf(k);
      const int code = readAtomLines(source, names, frame, state, result);
      if (code != kReadLineEof || source.stopped() || result.atomLimitReached || result.speciesLimitReached)
        return code;
      continue;
    }
    state.count += piece.state.count;
    if (piece.state.sawDataLine) {
      state.lastFailed = piece.state.lastFailed;
      state.sawDataLine = true;
    }
    if (piece.code != kReadLineEof || piece.stopped) return piece.code;
  }
  return std::nullopt;
}

// The reading of readAtomFrame on parts cores: bytes in memory at once, a file in blocks of
// whole lines.
int readAtomBlocks(LineSource& in, int parts, SpeciesNameTable& names, Frame& frame, LinesState& state,
                   AtomLoadResult& result) {
  std::vector<AtomPiece> pieces;
  if (in.inMemory() && in.split().blockBytes == 0) {
    std::string_view all;
    if (in.fill()) all = std::string_view(in.data(), in.available());
    in.consume(all.size());
    const bool errorAtEnd = in.failed();
    return readBlock(all, errorAtEnd, parts, pieces, names, frame, state, result).value_or(kReadLineEof);
  }
  const std::size_t blockBytes = in.split().blockBytes > 0 ? in.split().blockBytes : kBlockBytes;
  std::vector<char> block(blockBytes);
  std::size_t filled = 0;  // bytes of block that hold data
  std::size_t want = blockBytes;
  for (;;) {
    if (block.size() < want) block.resize(want);
    while (filled < want) {
      const std::size_t got = in.read(block.data() + filled, want - filled);
      if (got == 0) break;
      filled += got;
    }
    const bool ended = filled < want;
    const std::string_view data(block.data(), filled);
    std::size_t cut = filled;
    if (!ended) {
      cut = wholeLinesEnd(data);
      // A block of 255 characters or more without a line end ends the reading anyway.
      if (cut == 0 && filled < static_cast<std::size_t>(kLineBufferSize)) {
        want = filled + static_cast<std::size_t>(kLineBufferSize);
        continue;
      }
      if (cut == 0) cut = filled;
      want = blockBytes;
    }
    const std::optional<int> code =
        readBlock(data.substr(0, cut), ended && in.failed(), parts, pieces, names, frame, state, result);
    if (code) return *code;
    if (ended) return kReadLineEof;
    // The start of the line after the block goes to the front.
    std::memmove(block.data(), block.data() + cut, filled - cut);
    filled -= cut;
  }
}

}  // namespace

AtomLoadResult readAtomFrame(LineSource& in, const SpeciesNameTable& known, Frame& frame) {
  AtomLoadResult result;
  result.opened = true;
  frame.clear();
  SpeciesNameTable names = known;
  // Room for as many atoms as the file could hold (the shortest atom line has 8 bytes),
  // so that the arrays are neither copied nor cleared as they fill; the room is only
  // reserved, and pages that no atom reaches are never touched.
  reserveFor(frame, std::min<std::uint64_t>(in.sizeHint() / 8 + 1, kAtomCapacity));
  LinesState state;
  const int parts = piecesFor(in.split(), static_cast<std::size_t>(in.sizeHint()));
  const int code = parts > 1 ? readAtomBlocks(in, parts, names, frame, state, result)
                             : readAtomLines(in, names, frame, state, result);
  frame.names.clear();
  for (int i = 0; i <= names.last; ++i) frame.names.emplace_back(names.name[i]);
  result.endCode = code;
  result.lastLineFailed = state.lastFailed;
  result.cancelled = in.cancelled();
  return result;
}

AtomLoadResult readAtomFrameFile(const std::string& path, const SpeciesNameTable& known, Frame& frame) {
  std::optional<LineSource> source = LineSource::openFile(path, LineSource::Gzip::Inflate);
  if (!source) return AtomLoadResult{};
  return readAtomFrame(*source, known, frame);
}

AtomLoadResult loadAtomFile(const std::string& path) {
  std::optional<LineSource> source = LineSource::openFile(path, LineSource::Gzip::Inflate);
  if (!source) return AtomLoadResult{};
  return loadInto(scene(), *source);
}

AtomLoadResult loadAtomBytes(std::string_view bytes) {
  LineSource source = LineSource::fromMemory(bytes);
  return loadInto(scene(), source);
}
