#pragma once
// gzip-compressed bytes read through zlib as a seekable stream of the uncompressed
// bytes (members of a multi-member file follow each other).
// Seeking: the stream that first reads the whole file (the trajectory index scan)
// records restart points about every 8 MiB of output: the compressed offset at a
// deflate block boundary, its unused bits and the 32 KiB of output before it, as in
// zlib's zran example. Any stream of the same file then seeks by restarting inflation
// at the nearest point before the target and inflating forward from there, so memory
// holds 32 KiB per point and a seek costs at most one spacing of inflation; a target
// a little ahead of the current position is reached by inflating forward.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "io/byte_stream.h"

/// True when bytes start with the gzip magic number.
bool looksGzip(std::string_view head);
/// bytes compressed as one gzip member (zlib level 1 to 9).
std::string gzipCompress(std::string_view bytes, int level = 6);

/// Restart points of one gzip file, shared by its streams (thread-safe).
class GzipCheckpoints {
 public:
  static constexpr std::uint64_t kSpacing = std::uint64_t{8} << 20;
  static constexpr std::size_t kWindowSize = 32768;

  struct Point {
    std::uint64_t out = 0;              ///< uncompressed offset
    std::uint64_t in = 0;               ///< compressed offset of the first whole byte after the point
    int bits = 0;                       ///< bits of the byte before in that still belong to the data
    std::vector<unsigned char> window;  ///< the output before out (at most kWindowSize bytes)
  };

  /// Offset after which the next point is due.
  std::uint64_t nextDue() const;
  void add(std::shared_ptr<const Point> point);
  /// The last point at or before out, or nullptr.
  std::shared_ptr<const Point> before(std::uint64_t out) const;
  std::size_t count() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const Point>> points_;
};

/// The uncompressed bytes of a gzip source.
class GzipStream : public ByteStream {
 public:
  /// Reads compressed from its start. record: this stream adds restart points as it goes.
  GzipStream(std::unique_ptr<ByteStream> compressed, std::shared_ptr<GzipCheckpoints> points, bool record);
  ~GzipStream() override;
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;

  bool seek(std::uint64_t offset) override;
  std::ptrdiff_t read(char* buffer, std::size_t n) override;
  std::uint64_t position() const override { return position_; }
  std::uint64_t sourcePosition() const override { return compressedPosition_ - stream_.avail_in; }
  std::uint64_t sourceSize() const override { return compressed_->sourceSize(); }
  std::optional<std::uint64_t> size() const override { return std::nullopt; }

 private:
  bool restartAt(const GzipCheckpoints::Point* point);
  bool inflateSome();
  bool refillInput();
  bool skipTrailer();
  void recordPoint();
  bool fail(const char* what);

  std::unique_ptr<ByteStream> compressed_;
  std::shared_ptr<GzipCheckpoints> points_;
  bool record_;
  z_stream stream_{};
  bool initialised_ = false;
  bool raw_ = false;       // restarted inside a member: its trailer is not consumed by zlib
  bool finished_ = false;  // every member ended and no input is left
  bool failed_ = false;
  std::vector<unsigned char> input_;
  std::uint64_t compressedPosition_ = 0;            // compressed offset after the input buffer
  std::vector<unsigned char> window_;               // circular output buffer, the last 32 KiB
  std::size_t windowPos_ = 0;                       // where inflate writes next
  std::uint64_t produced_ = 0;                      // uncompressed bytes produced so far
  std::size_t pendingStart_ = 0, pendingSize_ = 0;  // produced, not yet delivered
  std::uint64_t position_ = 0;                      // uncompressed offset of the next byte delivered
};
