#include "io/byte_source.h"

std::shared_ptr<ByteSource> ByteSource::openFile(const std::string& path, std::string* error) {
  std::shared_ptr<SharedFile> file = SharedFile::open(path, error);
  if (!file) return nullptr;
  std::shared_ptr<ByteSource> source(new ByteSource());
  source->file_ = std::move(file);
  FileStream head(source->file_);
  char magic[2] = {};
  const std::ptrdiff_t got = head.read(magic, sizeof magic);
  if (got < 0) {
    if (error) *error = head.error();
    return nullptr;
  }
  source->gzip_ = looksGzip(std::string_view(magic, static_cast<std::size_t>(got)));
  if (source->gzip_) source->points_ = std::make_shared<GzipCheckpoints>();
  return source;
}

std::shared_ptr<ByteSource> ByteSource::fromBytes(std::string bytes) {
  std::shared_ptr<ByteSource> source(new ByteSource());
  source->gzip_ = looksGzip(bytes);
  source->bytes_ = std::make_shared<const std::string>(std::move(bytes));
  if (source->gzip_) source->points_ = std::make_shared<GzipCheckpoints>();
  return source;
}

std::unique_ptr<ByteStream> ByteSource::newStoredStream() const {
  if (file_) return std::make_unique<FileStream>(file_);
  return std::make_unique<MemoryStream>(bytes_);
}

std::unique_ptr<ByteStream> ByteSource::newStream(bool recordPoints) const {
  if (!gzip_) return newStoredStream();
  return std::make_unique<GzipStream>(newStoredStream(), points_, recordPoints);
}

std::uint64_t ByteSource::storedSize() const { return file_ ? file_->size() : bytes_->size(); }
