#pragma once
// Where a reader's bytes come from: a file or bytes in memory, gzip-compressed or
// not (decided by the gzip magic number, whatever the name). Each caller gets its own
// stream, so a worker thread can scan while the window reads a frame. gzip data is
// inflated ahead on a thread of each stream's own (io/read_ahead_stream.h).

#include <cstdint>
#include <memory>
#include <string>

#include "io/byte_stream.h"
#include "io/gzip_stream.h"

class ByteSource {
 public:
  /// Opens a file; nullptr with *error when it cannot be opened or is not of kinds. Only a
  /// regular file is looked at for the gzip magic number (a pipe is read as it is).
  static std::shared_ptr<ByteSource> openFile(const std::string& path, std::string* error,
                                              FileKinds kinds = FileKinds::Regular);
  /// Uses bytes held in memory (tests, fuzzers).
  static std::shared_ptr<ByteSource> fromBytes(std::string bytes);

  bool gzip() const { return gzip_; }
  /// A new stream at offset 0 of the (uncompressed) bytes. The scan that reads the whole
  /// file first passes recordPoints so that later seeks in gzip data are cheap; a reader
  /// of a few bytes passes readAhead = false.
  std::unique_ptr<ByteStream> newStream(bool recordPoints = false, bool readAhead = true) const;
  /// A new stream of the stored bytes as they are (compressed or not).
  std::unique_ptr<ByteStream> newStoredStream() const;
  /// Size of the stored (possibly compressed) bytes.
  std::uint64_t storedSize() const;
  /// The length of the (uncompressed) bytes as far as known without reading them: the
  /// stored size, or what a gzip trailer says (modulo 2^32); 0 when unknown. A hint for
  /// sizing what is read.
  std::uint64_t sizeHint() const;

 private:
  ByteSource() = default;

  std::shared_ptr<SharedFile> file_;
  std::shared_ptr<const std::string> bytes_;
  bool gzip_ = false;
  std::shared_ptr<GzipCheckpoints> points_;
};
