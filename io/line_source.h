#pragma once
// The line reader shared by the atom data file and the parameter file, over bytes in
// memory or a file's byte stream (io/byte_source.h: the same file and gzip streams as
// the other formats read through).
// Lines end at LF, CR or CR LF; byte 0x1A ends the data at once; a line holds at most
// 254 characters (255 characters without a line end are reported, and a further call
// goes on with the rest of the line). A gzip-compressed file can be read as its
// uncompressed bytes through the gzip stream of io/gzip_stream.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/byte_stream.h"
#include "io/line_pieces.h"

inline constexpr int kLineBufferSize = 256;

// readLine result codes.
inline constexpr int kReadLineOk = 0;       ///< a whole line was read
inline constexpr int kReadLineEof = 1;      ///< end of data before a line end
inline constexpr int kReadLineTooLong = 2;  ///< 255 characters without a line end
inline constexpr int kReadLineError = 3;    ///< the source reported a read error

/// Buffered byte source for readLine, from memory or from a file read in large chunks.
class LineSource {
 public:
  /// Told the byte offset of the stored file reached after each chunk read (compressed
  /// bytes for a gzip file); returning false stops the reading.
  using Progress = std::function<bool(std::uint64_t bytesRead)>;

  /// Reads from bytes, which must outlive the source.
  static LineSource fromMemory(std::string_view bytes);
  /// Reads from bytes, then reports a read error instead of the end (for tests).
  static LineSource fromMemoryThenError(std::string_view bytes);
  /// What openFile does with a file that starts with the gzip magic number.
  enum class Gzip { Raw, Inflate };
  /// Opens a file for reading; nullopt when it cannot be opened or is a directory. With
  /// Gzip::Inflate a gzip-compressed regular file is read as its uncompressed bytes
  /// (offsets and seeks count those; progress counts the compressed bytes read).
  static std::optional<LineSource> openFile(const std::string& path, Gzip gzip = Gzip::Raw);

  LineSource(LineSource&& other) noexcept;
  LineSource& operator=(LineSource&& other) noexcept;
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;
  ~LineSource();

  /// True once no byte is left (also after a byte 0x1A or a stop by the progress check).
  bool atEnd();
  /// True once the source reported a read error (and has no byte left).
  bool failed();
  /// True when the progress check asked to stop.
  bool cancelled() const { return cancelled_; }
  /// True when the bytes are in memory, all of them available at once.
  bool inMemory() const { return fromMemoryBytes(); }
  /// True once a byte 0x1A or the progress check ended the data.
  bool stopped() const { return stopped_; }

  /// Byte offset of the next byte to be read.
  std::uint64_t offset() const;
  /// Byte offset where the line last read by readLine began.
  std::uint64_t lineStart() const { return lineStart_; }
  /// Number of line ends read so far (the line number of the last whole line read).
  std::uint64_t lineNumber() const { return lineNumber_; }
  /// Continues at byte offset (a file or memory); lineNumber becomes lineNumber.
  /// False (and the source failed) when the file cannot seek there.
  bool seek(std::uint64_t offset, std::uint64_t lineNumber = 0);
  /// Bytes the source holds in all, when known when it was made (a regular file's
  /// size, the memory's length); 0 when unknown. A hint for sizing what is read.
  std::uint64_t sizeHint() const { return sizeHint_; }
  /// Installs a progress check, called after each chunk read from a file.
  void setProgress(Progress progress) { progress_ = std::move(progress); }
  /// How the reader of this source splits its work (tests force the parts and block size).
  void setSplit(ReadSplit split) { split_ = split; }
  const ReadSplit& split() const { return split_; }

  // Direct access for readLine: bytes available without another read.
  const char* data() const { return cur_; }
  std::size_t available() const { return static_cast<std::size_t>(end_ - cur_); }
  void consume(std::size_t n) { cur_ += n; }
  /// Marks the data as ended (byte 0x1A seen).
  void stop();
  /// Makes at least one byte available if any is left; false at the end or on error.
  bool fill();
  /// Reads up to n bytes into out (a file's straight from its stream): the count, 0 at the
  /// end, on an error (failed()) or a stop by the progress check.
  std::size_t read(char* out, std::size_t n);

  // For readLine's bookkeeping.
  void markLineStart() { lineStart_ = offset(); }
  void countLine() { ++lineNumber_; }

 private:
  LineSource() = default;
  bool fromMemoryBytes() const { return !stream_; }
  /// Reads the next chunk from the file: the count, 0 at the end, -1 on an error.
  std::ptrdiff_t readChunk();

  std::unique_ptr<ByteStream> stream_;  ///< a file's bytes (uncompressed); none for memory
  bool errorAtEnd_ = false;
  bool stopped_ = false;
  bool eof_ = false;
  bool error_ = false;
  bool cancelled_ = false;
  std::vector<char> chunk_;
  const char* begin_ = nullptr;  ///< start of the memory bytes, or of the chunk
  const char* cur_ = nullptr;
  const char* end_ = nullptr;
  const char* memoryEnd_ = nullptr;  ///< end of the memory bytes (memory sources)
  std::uint64_t chunkOffset_ = 0;    ///< file offset of begin_
  std::uint64_t sizeHint_ = 0;
  std::uint64_t lineStart_ = 0;
  std::uint64_t lineNumber_ = 0;
  Progress progress_;
  ReadSplit split_;
};

/// Reads one line into buffer (kLineBufferSize bytes). On return the characters read stand
/// at the start of buffer, followed by NUL bytes up to the end; the line end is not stored.
/// Returns kReadLineOk, kReadLineEof, kReadLineTooLong (255 characters read, a further call
/// goes on with the rest of the line) or kReadLineError.
int readLine(LineSource& in, char* buffer);
