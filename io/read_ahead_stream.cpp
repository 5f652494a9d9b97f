/*
 * Moves blocking reads of inner_ to a worker thread and hands the results over in order. run()
 * fills chunks and queues them; nextChunk() takes one as current_, from which read() copies, and
 * returns the spent buffer through spare_. The worker starts when the first chunk is wanted. While
 * it runs, inner_ is its alone, so the reader must call stopThread() before touching inner_.
 */
#include "io/read_ahead_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

// inner must not be null: its sizes and positions are copied here, so the getters need not touch
// inner_ while the worker uses it.
ReadAheadStream::ReadAheadStream(std::unique_ptr<ByteStream> inner, std::size_t chunkBytes, std::size_t depth)
    : inner_(std::move(inner)),
      chunkBytes_(std::max<std::size_t>(chunkBytes, 1)),
      depth_(std::max<std::size_t>(depth, 1)),
      sourceSize_(inner_->sourceSize()),
      size_(inner_->size()),
      position_(inner_->position()),
      sourcePosition_(inner_->sourcePosition()) {}

ReadAheadStream::~ReadAheadStream() { stopThread(); }

void ReadAheadStream::run() {
  for (;;) {
    Chunk chunk;
    {
      const std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        chunk.bytes = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    chunk.bytes.resize(chunkBytes_);
    // Read without the lock, so that the reader can take queued chunks meanwhile.
    const std::ptrdiff_t got = inner_->read(chunk.bytes.data(), chunkBytes_);
    chunk.bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    chunk.failed = got < 0;
    if (chunk.failed) chunk.error = inner_->error();
    chunk.sourcePosition = inner_->sourcePosition();
    std::unique_lock lock(mutex_);
    // The wait comes after the read, so with depth 3 the worker can hold a fourth chunk.
    changed_.wait(lock, [&] { return stopping_ || queue_.size() < depth_; });
    if (stopping_) return;
    queue_.push_back(std::move(chunk));
    changed_.notify_all();
    // The empty chunk just queued marks the end or the error; a short read does not end the
    // stream.
    if (got <= 0) return;
  }
}

void ReadAheadStream::stopThread() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
  stopping_ = false;
  queue_.clear();
}

bool ReadAheadStream::nextChunk() {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !queue_.empty(); });
  if (current_.bytes.capacity() > 0) spare_.push_back(std::move(current_.bytes));
  current_ = std::move(queue_.front());
  queue_.pop_front();
  lock.unlock();
  changed_.notify_all();
  at_ = 0;
  sourcePosition_ = current_.sourcePosition;
  if (current_.bytes.empty()) {
    ended_ = true;
    if (current_.failed) error_ = current_.error;
    return false;
  }
  return true;
}

std::ptrdiff_t ReadAheadStream::read(char* buffer, std::size_t n) {
  std::size_t copied = 0;
  while (copied < n) {
    if (at_ < current_.bytes.size()) {
      const std::size_t take = std::min(current_.bytes.size() - at_, n - copied);
      std::memcpy(buffer + copied, current_.bytes.data() + at_, take);
      at_ += take;
      copied += take;
      position_ += take;
      continue;
    }
    // After the end nothing more is queued and nextChunk() would wait forever, so ended_ is tested
    // first.
    if (ended_ || !nextChunk()) break;
  }
  // Bytes before a failure are delivered; the next read reports it.
  if (copied == 0 && ended_ && current_.failed) return -1;
  return static_cast<std::ptrdiff_t>(copied);
}

bool ReadAheadStream::seek(std::uint64_t offset) {
  // Within the chunk at hand: no new reading.
  const std::uint64_t chunkStart = position_ - at_;
  // With 40 of 100 bytes delivered and position_ at 1040, chunkStart is 1000 and offsets 1000 to
  // 1100 need no restart.
  if (!current_.failed && offset >= chunkStart && offset <= chunkStart + current_.bytes.size()) {
    at_ = static_cast<std::size_t>(offset - chunkStart);
    position_ = offset;
    return true;
  }
  stopThread();
  current_ = Chunk{};
  at_ = 0;
  ended_ = false;
  error_.clear();
  position_ = offset;
  if (!inner_->seek(offset)) {
    // Makes the next read() return -1.
    current_.failed = true;
    ended_ = true;
    error_ = inner_->error();
    return false;
  }
  sourcePosition_ = inner_->sourcePosition();
  return true;
}
