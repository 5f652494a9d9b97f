/*
 * Opens a file or takes bytes in memory, decides once whether they are gzip data, and then hands
 * out independent streams over them. Each new stream shares the open file or the string but has
 * its own position. For gzip data the streams also share one set of checkpoints, created together
 * with the gzip flag.
 */
#include "io/byte_source.h"

#include <algorithm>

#include "io/read_ahead_stream.h"

std::shared_ptr<ByteSource> ByteSource::openFile(const std::string& path, std::string* error, FileKinds kinds) {
  std::shared_ptr<SharedFile> file = SharedFile::open(path, error, kinds);
  if (!file) return nullptr;
  std::shared_ptr<ByteSource> source(new ByteSource());
  source->file_ = std::move(file);
  // Returns before the magic number is read, because bytes taken from a pipe could not be given
  // back to the next stream.
  if (!source->file_->regular()) return source;
  FileStream head(source->file_);
  char magic[2] = {};
  const std::ptrdiff_t got = head.read(magic, sizeof magic);
  if (got < 0) {
    if (error) *error = head.error();
    return nullptr;
  }
  // The view has the length really read, so a file of no or one byte is judged on just that.
  source->gzip_ = looksGzip(std::string_view(magic, static_cast<std::size_t>(got)));
  if (source->gzip_) source->points_ = std::make_shared<GzipCheckpoints>();
  return source;
}

std::shared_ptr<ByteSource> ByteSource::fromBytes(std::string bytes) {
  std::shared_ptr<ByteSource> source(new ByteSource());
  // Has to look at the bytes before the next line moves them away.
  source->gzip_ = looksGzip(bytes);
  source->bytes_ = std::make_shared<const std::string>(std::move(bytes));
  if (source->gzip_) source->points_ = std::make_shared<GzipCheckpoints>();
  return source;
}

std::unique_ptr<ByteStream> ByteSource::newStoredStream() const {
  if (file_) return std::make_unique<FileStream>(file_);
  return std::make_unique<MemoryStream>(bytes_);
}

std::unique_ptr<ByteStream> ByteSource::newStream(bool recordPoints, bool readAhead) const {
  if (!gzip_) return newStoredStream();
  auto inflated = std::make_unique<GzipStream>(newStoredStream(), points_, recordPoints);
  if (!readAhead) return inflated;
  return std::make_unique<ReadAheadStream>(std::move(inflated));
}

std::uint64_t ByteSource::storedSize() const { return file_ ? file_->size() : bytes_->size(); }

std::uint64_t ByteSource::sizeHint() const {
  const std::uint64_t stored = storedSize();
  if (!gzip_) return stored;
  // The gzip trailer's length of the (last member's) uncompressed data.
  unsigned char trailer[4] = {};
  std::unique_ptr<ByteStream> tail = newStoredStream();
  if (stored < 18 || !tail->seek(stored - 4) || tail->read(reinterpret_cast<char*>(trailer), sizeof trailer) != 4)
    return stored;
  // The length is stored lowest byte first: bytes 0, 16, 0, 0 give 16 << 8 = 4096.
  const std::uint64_t length = std::uint64_t{trailer[0]} | std::uint64_t{trailer[1]} << 8 |
                               std::uint64_t{trailer[2]} << 16 | std::uint64_t{trailer[3]} << 24;
  // The trailer's length wraps at 2^32, so it can be smaller than the stored size, which then
  // serves as the better hint.
  return std::max(stored, length);
}
