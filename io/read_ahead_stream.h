#pragma once
// A byte stream read ahead on a thread of its own, so that the next chunks are made (for
// gzip: inflated) while the reader parses those before. The thread fills a queue of a few
// chunks and waits while it is full. A read error reaches the reader after the bytes
// before it; a seek outside the chunk at hand, and the destructor, stop and join the
// thread first, so none is left running.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "io/byte_stream.h"

class ReadAheadStream : public ByteStream {
 public:
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
  static constexpr std::size_t kDepth = 3;

  /// Reads inner (at its current position) ahead in chunks of chunkBytes, at most depth
  /// chunks ahead of the reader.
  explicit ReadAheadStream(std::unique_ptr<ByteStream> inner, std::size_t chunkBytes = kChunkBytes,
                           std::size_t depth = kDepth);
  ~ReadAheadStream() override;
  ReadAheadStream(const ReadAheadStream&) = delete;
  ReadAheadStream& operator=(const ReadAheadStream&) = delete;

  bool seek(std::uint64_t offset) override;
  std::ptrdiff_t read(char* buffer, std::size_t n) override;
  std::uint64_t position() const override { return position_; }
  std::uint64_t sourcePosition() const override { return sourcePosition_; }
  std::uint64_t sourceSize() const override { return sourceSize_; }
  std::optional<std::uint64_t> size() const override { return size_; }

 private:
  struct Chunk {
    std::vector<char> bytes;  ///< empty: the end, or the error
    std::uint64_t sourcePosition = 0;
    bool failed = false;
    std::string error;
  };

  void run();
  void stopThread();
  bool nextChunk();

  std::unique_ptr<ByteStream> inner_;
  const std::size_t chunkBytes_, depth_;
  const std::uint64_t sourceSize_;
  const std::optional<std::uint64_t> size_;

  std::mutex mutex_;  // guards queue_, spare_ and stopping_
  std::condition_variable changed_;
  std::deque<Chunk> queue_;
  std::vector<std::vector<char>> spare_;  // buffers of chunks read, for the thread to reuse
  bool stopping_ = false;
  std::thread thread_;

  // The reader's side.
  Chunk current_;
  std::size_t at_ = 0;  // bytes of current_ delivered
  bool ended_ = false;  // the end or an error was taken from the queue
  std::uint64_t position_ = 0;
  std::uint64_t sourcePosition_ = 0;
};
