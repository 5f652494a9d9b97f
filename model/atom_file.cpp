#include "model/atom_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "model/commit_frame.h"
#include "model/number_text.h"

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

AtomLoadResult readAtomFrame(LineSource& in, const SpeciesNameTable& known, Frame& frame) {
  AtomLoadResult result;
  result.opened = true;
  frame.clear();
  SpeciesNameTable names = known;
  // Room for as many atoms as the file could hold (the shortest atom line has 8 bytes),
  // so that the arrays are neither copied nor cleared as they fill; the room is only
  // reserved, and pages that no atom reaches are never touched.
  reserveFor(frame, std::min<std::uint64_t>(in.sizeHint() / 8 + 1, kAtomCapacity));
  char line[kLineBufferSize];
  int code;
  bool lastFailed = false;
  int count = 0;
  while ((code = readLine(in, line)) == kReadLineOk) {
    if (isCommentStart(line[0])) continue;
    const int slot = count;
    if (slot >= kAtomCapacity) {
      if (holdsAtom(line)) {
        result.atomLimitReached = true;
        code = kReadLineEof;
        break;
      }
      lastFailed = true;
      continue;
    }
    double x = 0, y = 0, z = 0;
    int species = 0;
    const int rc = parseAtomLine(line, x, y, z, species, names);
    if (rc == kParseAtomSpeciesFull) {
      result.speciesLimitReached = true;
      code = kReadLineEof;
      break;
    }
    if (rc == kParseAtomOk) {
      frame.x.push_back(x);
      frame.y.push_back(y);
      frame.z.push_back(z);
      frame.species.push_back(species);
    }
    lastFailed = rc != kParseAtomOk;
    if (!lastFailed) count = slot + 1;
  }
  frame.names.clear();
  for (int i = 0; i <= names.last; ++i) frame.names.emplace_back(names.name[i]);
  result.endCode = code;
  result.lastLineFailed = lastFailed;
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
