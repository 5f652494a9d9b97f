#pragma once
// Atom data file: one atom per line, "x y z species".
// Grammar: lines end at LF, CR or CR LF; byte 0x1A ends the data; a line holds at most
// 254 characters (255 stop the reading); characters after the last line end are not read.
// A line whose first character is ! # / C or c is a comment. On a data line blank, tab,
// comma and NUL separate tokens; tokens 1-3 are number text (model/number_text.h),
// token 4 is the species name cut to 4 characters, further tokens are ignored; a line
// with fewer than four tokens is a failed line and adds no atom.
// Deviation: reading stops at the atom and species capacities (flags in AtomLoadResult).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kLineBufferSize = 256;

// readLine result codes.
inline constexpr int kReadLineOk = 0;       ///< a whole line was read
inline constexpr int kReadLineEof = 1;      ///< end of data before a line end
inline constexpr int kReadLineTooLong = 2;  ///< 255 characters without a line end
inline constexpr int kReadLineError = 3;    ///< the source reported a read error

// parseAtomLine result codes.
inline constexpr int kParseAtomOk = 0;
inline constexpr int kParseAtomTooFewTokens = 1;
inline constexpr int kParseAtomSpeciesFull = 2;  ///< a new species would exceed kSpeciesCapacity

/// Buffered byte source for readLine, from memory or from a file read in large chunks.
class LineSource {
 public:
  /// Reads from bytes, which must outlive the source.
  static LineSource fromMemory(std::string_view bytes);
  /// Reads from bytes, then reports a read error instead of the end (for tests).
  static LineSource fromMemoryThenError(std::string_view bytes);
  /// Opens a file for reading; nullopt when it cannot be opened or is a directory.
  static std::optional<LineSource> openFile(const std::string& path);

  LineSource(LineSource&& other) noexcept;
  LineSource& operator=(LineSource&& other) noexcept;
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;
  ~LineSource();

  /// True once no byte is left (also after a byte 0x1A).
  bool atEnd();
  /// True once the source reported a read error (and has no byte left).
  bool failed();

  // Direct access for readLine: bytes available without another read.
  const char* data() const { return cur_; }
  std::size_t available() const { return static_cast<std::size_t>(end_ - cur_); }
  void consume(std::size_t n) { cur_ += n; }
  /// Marks the data as ended (byte 0x1A seen).
  void stop();
  /// Makes at least one byte available if any is left; false at the end or on error.
  bool fill();

 private:
  LineSource() = default;

  int fd_ = -1;
  bool errorAtEnd_ = false;
  bool stopped_ = false;
  bool eof_ = false;
  bool error_ = false;
  std::vector<char> chunk_;
  const char* cur_ = nullptr;
  const char* end_ = nullptr;
};

/// Reads one line into buffer (kLineBufferSize bytes). On return the characters read stand
/// at the start of buffer, followed by NUL bytes up to the end; the line end is not stored.
/// Returns kReadLineOk, kReadLineEof, kReadLineTooLong (255 characters read, a further call
/// goes on with the rest of the line) or kReadLineError.
int readLine(LineSource& in, char* buffer);

/// Splits a readLine buffer (kLineBufferSize bytes, NULs separate tokens too) into an atom.
/// Stores each coordinate as soon as its token is read; stores species only on success.
/// Separators in the buffer become NUL. Returns a kParseAtom* code.
int parseAtomLine(char* line, double& x, double& y, double& z, int& species);

/// Index of the species named name (cut to 4 characters), appending it when new.
/// Returns -1 and stores nothing when it is new and the table is full.
int internSpecies(const char* name);

/// Outcome of loadAtomFile / loadAtomBytes.
struct AtomLoadResult {
  bool opened = false;
  /// readLine code that ended the reading (1, 2 or 3); kReadLineEof when a capacity
  /// stopped it (the flags below tell which).
  int endCode = kReadLineEof;
  bool lastLineFailed = false;
  bool atomLimitReached = false;     ///< a further atom would exceed kAtomCapacity
  bool speciesLimitReached = false;  ///< an atom needed species kSpeciesCapacity + 1
};

/// Replaces the atoms by those of the file at path; opened = false changes nothing.
AtomLoadResult loadAtomFile(const std::string& path);
/// Same reading from bytes in memory (tests, fuzzers).
AtomLoadResult loadAtomBytes(std::string_view bytes);
