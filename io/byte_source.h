#pragma once
// Where a reader's bytes come from: a file or bytes in memory, gzip-compressed or
// not (decided by the gzip magic number, whatever the name). Each caller gets its own
// stream, so a worker thread can scan while the window reads a frame.

#include <cstdint>
#include <memory>
#include <string>

#include "io/byte_stream.h"
#include "io/gzip_stream.h"

class ByteSource {
 public:
  /// Opens a file; nullptr with *error when it cannot be opened or is not a regular file.
  static std::shared_ptr<ByteSource> openFile(const std::string& path, std::string* error);
  /// Uses bytes held in memory (tests, fuzzers).
  static std::shared_ptr<ByteSource> fromBytes(std::string bytes);

  bool gzip() const { return gzip_; }
  /// A new stream at offset 0 of the (uncompressed) bytes. The scan that reads the whole
  /// file first passes recordPoints so that later seeks in gzip data are cheap.
  std::unique_ptr<ByteStream> newStream(bool recordPoints = false) const;
  /// Size of the stored (possibly compressed) bytes.
  std::uint64_t storedSize() const;

 private:
  ByteSource() = default;
  std::unique_ptr<ByteStream> newStoredStream() const;

  std::shared_ptr<SharedFile> file_;
  std::shared_ptr<const std::string> bytes_;
  bool gzip_ = false;
  std::shared_ptr<GzipCheckpoints> points_;
};
