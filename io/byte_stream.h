#pragma once
// Positioned byte sources for the readers: a file read with pread (so a worker
// thread scanning the file and the window reading a frame never share a file
// position), bytes in memory, and (gzip_stream.h) a gzip-compressed source.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// A readable, seekable sequence of bytes.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  /// Moves to offset; false (with error()) when that is impossible.
  virtual bool seek(std::uint64_t offset) = 0;
  /// Reads up to n bytes at the current position: the count, 0 at the end, -1 on error.
  virtual std::ptrdiff_t read(char* buffer, std::size_t n) = 0;
  /// The current position.
  virtual std::uint64_t position() const = 0;
  /// Bytes consumed from the underlying file so far (for progress), and its size.
  virtual std::uint64_t sourcePosition() const { return position(); }
  virtual std::uint64_t sourceSize() const = 0;
  /// The total length when known without reading everything.
  virtual std::optional<std::uint64_t> size() const { return sourceSize(); }
  /// Why the last operation failed.
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

/// What SharedFile::open accepts: regular files, or anything but a directory (a pipe or
/// a terminal, read once from front to back).
enum class FileKinds { Regular, AnyButDirectory };

/// An open file shared by the streams that read it with pread.
class SharedFile {
 public:
  /// Opens path for reading; nullptr (with *error) when it cannot be opened or is not of kinds.
  static std::shared_ptr<SharedFile> open(const std::string& path, std::string* error,
                                          FileKinds kinds = FileKinds::Regular);
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;
  ~SharedFile();

  int descriptor() const { return fd_; }
  /// The size of a regular file; 0 for others.
  std::uint64_t size() const { return size_; }
  /// A regular file (read with pread); others are read with read, front to back.
  bool regular() const { return regular_; }

 private:
  SharedFile(int fd, std::uint64_t size, bool regular) : fd_(fd), size_(size), regular_(regular) {}
  int fd_;
  std::uint64_t size_;
  bool regular_;
};

/// Reads a SharedFile from its own position with pread (a file that is not regular: with
/// read, and seeks only to where it is).
class FileStream : public ByteStream {
 public:
  explicit FileStream(std::shared_ptr<SharedFile> file) : file_(std::move(file)) {}
  bool seek(std::uint64_t offset) override;
  std::ptrdiff_t read(char* buffer, std::size_t n) override;
  std::uint64_t position() const override { return position_; }
  std::uint64_t sourceSize() const override { return file_->size(); }

 private:
  std::shared_ptr<SharedFile> file_;
  std::uint64_t position_ = 0;
};

/// Reads bytes shared with its creator (they must outlive the stream).
class MemoryStream : public ByteStream {
 public:
  explicit MemoryStream(std::string_view bytes) : bytes_(bytes) {}
  /// Reads bytes it keeps alive itself.
  explicit MemoryStream(std::shared_ptr<const std::string> bytes) : keep_(std::move(bytes)), bytes_(*keep_) {}
  bool seek(std::uint64_t offset) override;
  std::ptrdiff_t read(char* buffer, std::size_t n) override;
  std::uint64_t position() const override { return position_; }
  std::uint64_t sourceSize() const override { return bytes_.size(); }

 private:
  std::shared_ptr<const std::string> keep_;
  std::string_view bytes_;
  std::uint64_t position_ = 0;
};

/// Reads the rest of stream into a string, at most limit bytes; nullopt on a read error
/// or when more than limit bytes are left (*tooLarge is then set).
std::optional<std::string> readRest(ByteStream& stream, std::uint64_t limit, bool* tooLarge = nullptr);
