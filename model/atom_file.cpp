#include "model/atom_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "model/number_text.h"
#include "model/scene_state.h"

namespace {

constexpr std::size_t kChunkSize = std::size_t{1} << 20;  // large reads keep loading at disk speed
constexpr int kLineLimit = kLineBufferSize - 1;           // 255 characters without a line end stop a line
constexpr char kEndOfData = 0x1A;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\0'; }

bool isCommentStart(char c) { return c == '!' || c == '#' || c == '/' || c == 'C' || c == 'c'; }

bool isLineEndOrStop(char c) { return c == '\n' || c == '\r' || c == kEndOfData; }

// Position of the first LF, CR or 0x1A in p[0..n), or n. SSE2 (part of every x86-64)
// tests 16 bytes at a time; loading is bound by this scan and the number conversion.
std::size_t findLineEndOrStop(const char* p, std::size_t n) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), stop = _mm_set1_epi8(kEndOfData);
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)),
                                     _mm_cmpeq_epi8(bytes, stop));
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  while (i < n && !isLineEndOrStop(p[i])) ++i;
  return i;
}

// Species names compare like strcmp on at most kSpeciesNameSize bytes.
bool sameName(const char* a, const char* b) {
  for (int i = 0; i < kSpeciesNameSize; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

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

AtomLoadResult readAtoms(LineSource& in) {
  AtomLoadResult result;
  result.opened = true;
  SceneState& s = scene();
  s.lastAtom = -1;
  char line[kLineBufferSize];
  int code;
  bool lastFailed = false;
  while ((code = readLine(in, line)) == kReadLineOk) {
    if (isCommentStart(line[0])) continue;
    const int slot = s.lastAtom + 1;
    if (slot >= kAtomCapacity) {
      if (holdsAtom(line)) {
        result.atomLimitReached = true;
        code = kReadLineEof;
        break;
      }
      lastFailed = true;
      continue;
    }
    if (static_cast<std::size_t>(slot) >= s.atomX.size()) {
      // Grow geometrically so a large file costs few reallocations.
      const std::size_t wanted = std::max<std::size_t>(s.atomX.size() * 2, 64);
      ensureAtomSlots(static_cast<int>(std::min<std::size_t>(wanted, kAtomCapacity)));
    }
    const int rc = parseAtomLine(line, s.atomX[slot], s.atomY[slot], s.atomZ[slot], s.atomSpecies[slot]);
    if (rc == kParseAtomSpeciesFull) {
      result.speciesLimitReached = true;
      code = kReadLineEof;
      break;
    }
    lastFailed = rc != kParseAtomOk;
    if (!lastFailed) s.lastAtom = slot;
  }
  result.endCode = code;
  result.lastLineFailed = lastFailed;
  return result;
}

}  // namespace

LineSource LineSource::fromMemory(std::string_view bytes) {
  LineSource source;
  source.cur_ = bytes.data();
  source.end_ = bytes.data() + bytes.size();
  return source;
}

LineSource LineSource::fromMemoryThenError(std::string_view bytes) {
  LineSource source = fromMemory(bytes);
  source.errorAtEnd_ = true;
  return source;
}

std::optional<LineSource> LineSource::openFile(const std::string& path) {
  // Non-blocking open so that a FIFO without a writer cannot hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  LineSource source;
  source.fd_ = fd;
  std::size_t size = kChunkSize;
  if (S_ISREG(info.st_mode) && info.st_size >= 0 && static_cast<std::size_t>(info.st_size) < kChunkSize)
    size = std::max<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, 4096);
  source.chunk_.resize(size);
  return source;
}

LineSource::LineSource(LineSource&& other) noexcept { *this = std::move(other); }

LineSource& LineSource::operator=(LineSource&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) ::close(fd_);
  fd_ = std::exchange(other.fd_, -1);
  errorAtEnd_ = other.errorAtEnd_;
  stopped_ = other.stopped_;
  eof_ = other.eof_;
  error_ = other.error_;
  chunk_ = std::move(other.chunk_);  // the heap block moves, so cur_/end_ stay valid
  cur_ = std::exchange(other.cur_, nullptr);
  end_ = std::exchange(other.end_, nullptr);
  return *this;
}

LineSource::~LineSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineSource::fill() {
  if (cur_ != end_) return true;
  if (stopped_ || eof_ || error_) return false;
  if (fd_ < 0) {
    (errorAtEnd_ ? error_ : eof_) = true;
    return false;
  }
  for (;;) {
    const ssize_t n = ::read(fd_, chunk_.data(), chunk_.size());
    if (n > 0) {
      cur_ = chunk_.data();
      end_ = cur_ + n;
      return true;
    }
    if (n == 0) {
      eof_ = true;
      return false;
    }
    if (errno != EINTR) {
      error_ = true;
      return false;
    }
  }
}

bool LineSource::atEnd() { return !fill() && (stopped_ || eof_); }

bool LineSource::failed() { return !fill() && error_; }

void LineSource::stop() {
  stopped_ = true;
  cur_ = end_;
}

int readLine(LineSource& in, char* buffer) {
  std::memset(buffer, 0, kLineBufferSize);
  int n = 0;
  for (;;) {
    if (in.atEnd()) return kReadLineEof;
    if (in.failed()) return kReadLineError;
    const char* p = in.data();
    const std::size_t limit = std::min<std::size_t>(in.available(), static_cast<std::size_t>(kLineLimit - n));
    const std::size_t i = findLineEndOrStop(p, limit);
    std::memcpy(buffer + n, p, i);
    n += static_cast<int>(i);
    in.consume(i);
    if (i < limit) {
      const char c = p[i];
      in.consume(1);
      if (c == kEndOfData) {
        in.stop();
        return kReadLineEof;
      }
      // CR LF is one line end, also when the LF starts the next chunk.
      if (c == '\r' && in.fill() && *in.data() == '\n') in.consume(1);
      return kReadLineOk;
    }
    if (n == kLineLimit) return kReadLineTooLong;
  }
}

int parseAtomLine(char* line, double& x, double& y, double& z, int& species) {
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
  const int index = internSpecies(name);
  if (index < 0) return kParseAtomSpeciesFull;
  species = index;
  return kParseAtomOk;
}

int internSpecies(const char* name) {
  char key[kSpeciesNameSize] = {};
  for (int i = 0; i < kSpeciesNameSize - 1 && name[i] != '\0'; ++i) key[i] = name[i];
  SceneState& s = scene();
  const int last = std::clamp(s.lastSpecies, -1, kSpeciesCapacity - 1);
  for (int i = 0; i <= last; ++i)
    if (sameName(s.speciesName[i], key)) return i;
  if (last + 1 >= kSpeciesCapacity) return -1;
  s.lastSpecies = last + 1;
  std::memcpy(s.speciesName[s.lastSpecies], key, kSpeciesNameSize);
  return s.lastSpecies;
}

AtomLoadResult loadAtomFile(const std::string& path) {
  std::optional<LineSource> source = LineSource::openFile(path);
  if (!source) return AtomLoadResult{};
  return readAtoms(*source);
}

AtomLoadResult loadAtomBytes(std::string_view bytes) {
  LineSource source = LineSource::fromMemory(bytes);
  return readAtoms(source);
}
