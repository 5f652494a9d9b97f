/*
 * Inflates gzip data into a 32 KiB circular window and delivers it from there, so the window
 * doubles as the history that a restart point needs. read drains the window's pending bytes and
 * calls inflateSome for more, which refills the input, crosses from member to member and, when
 * recording, stores points. seek either reads forward and discards, or goes through restartAt with
 * a point from the shared, mutex-guarded GzipCheckpoints. A failure sticks until a seek restarts
 * inflation.
 */
#include "io/gzip_stream.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kInputSize = std::size_t{256} << 10;
constexpr int kGzipWindowBits = 15 + 32;  // zlib or gzip header, detected
// Negative for bare deflate data without header or trailer, as met in the middle of a member.
constexpr int kRawWindowBits = -15;
constexpr std::size_t kTrailerSize = 8;  // CRC-32 and length after each member
}  // namespace

bool looksGzip(std::string_view head) {
  return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0x1f && static_cast<unsigned char>(head[1]) == 0x8b;
}

std::string gzipCompress(std::string_view bytes, int level) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // Sized for the worst case so that one Z_FINISH call can end the stream; any result but
  // Z_STREAM_END gives an empty string.
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(rc == Z_STREAM_END ? z.total_out : 0);
  deflateEnd(&z);
  return out;
}

std::uint64_t GzipCheckpoints::nextDue() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first point is due at 8 MiB, as offset 0 needs none: restartAt(nullptr) begins there.
  return points_.empty() ? kSpacing : points_.back()->out + kSpacing;
}

void GzipCheckpoints::add(std::shared_ptr<const Point> point) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Tested again under this lock, since another stream may have added a point after nextDue
  // returned. Refusing close or earlier points also keeps points_ sorted by out, which the binary
  // search in before relies on.
  if (points_.empty() || point->out >= points_.back()->out + kSpacing) points_.push_back(std::move(point));
}

std::shared_ptr<const GzipCheckpoints::Point> GzipCheckpoints::before(std::uint64_t out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Finds the first point beyond out, so its predecessor is the answer: with points at 8 and 16
  // MiB, 10 MiB gives the first and 5 MiB gives nullptr.
  auto it = std::upper_bound(points_.begin(), points_.end(), out,
                             [](std::uint64_t value, const auto& point) { return value < point->out; });
  return it == points_.begin() ? nullptr : *(it - 1);
}

std::size_t GzipCheckpoints::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return points_.size();
}

// compressed must not be null, as input_ is sized through it. A failed start shows up in the first
// read, which returns -1.
GzipStream::GzipStream(std::unique_ptr<ByteStream> compressed, std::shared_ptr<GzipCheckpoints> points, bool record)
    : compressed_(std::move(compressed)),
      points_(points ? std::move(points) : std::make_shared<GzipCheckpoints>()),
      record_(record),
      input_(static_cast<std::size_t>(std::min<std::uint64_t>(kInputSize, compressed_->sourceSize() + 1))),
      window_(GzipCheckpoints::kWindowSize) {
  restartAt(nullptr);
}

GzipStream::~GzipStream() {
  if (initialised_) inflateEnd(&stream_);
}

bool GzipStream::fail(const char* what) {
  failed_ = true;
  error_ = what;
  return false;
}

bool GzipStream::restartAt(const GzipCheckpoints::Point* point) {
  if (initialised_) inflateEnd(&stream_);
  stream_ = z_stream{};
  initialised_ = inflateInit2(&stream_, point ? kRawWindowBits : kGzipWindowBits) == Z_OK;
  if (!initialised_) return fail("zlib could not be initialised");
  raw_ = point != nullptr;
  finished_ = failed_ = false;
  error_.clear();
  windowPos_ = pendingStart_ = pendingSize_ = 0;
  produced_ = position_ = point ? point->out : 0;
  std::uint64_t in = point ? point->in : 0;
  // The byte before in still holds bits of the data, so reading starts one byte earlier.
  if (point && point->bits > 0) --in;
  if (!compressed_->seek(in)) return fail("the compressed file cannot be read");
  compressedPosition_ = in;
  if (!point) return true;
  if (point->bits > 0) {
    if (!refillInput()) return fail("the compressed data ends early");
    const int byte = *stream_.next_in;
    ++stream_.next_in;
    --stream_.avail_in;
    // Deflate fills bytes from the low bit up, so the unused bits are the high ones: with bits 3,
    // byte 0xA6 >> 5 primes zlib with 5.
    inflatePrime(&stream_, point->bits, byte >> (8 - point->bits));
  }
  // Back references may reach 32 KiB behind the point, so zlib needs that output before it can go
  // on.
  inflateSetDictionary(&stream_, point->window.data(), static_cast<uInt>(point->window.size()));
  return true;
}

// False means either the end of the input or a read error; callers tell them apart by failed_.
// Unconsumed input is never overwritten.
bool GzipStream::refillInput() {
  if (stream_.avail_in > 0) return true;
  const std::ptrdiff_t got = compressed_->read(reinterpret_cast<char*>(input_.data()), input_.size());
  if (got < 0) return fail("the compressed file cannot be read");
  if (got == 0) return false;
  stream_.next_in = input_.data();
  stream_.avail_in = static_cast<uInt>(got);
  compressedPosition_ += static_cast<std::uint64_t>(got);
  return true;
}

// The trailer may straddle two input buffers, hence the loop.
bool GzipStream::skipTrailer() {
  std::size_t left = kTrailerSize;
  while (left > 0) {
    if (!refillInput()) return failed_ ? false : fail("the compressed data ends early");
    const std::size_t take = std::min<std::size_t>(left, stream_.avail_in);
    stream_.next_in += take;
    stream_.avail_in -= static_cast<uInt>(take);
    left -= take;
  }
  return true;
}

// Needs a stop at a block boundary. After a restart window_ holds stale bytes, but the next point
// is due at least 8 MiB further on, when they have all been overwritten.
void GzipStream::recordPoint() {
  auto point = std::make_shared<GzipCheckpoints::Point>();
  point->out = produced_;
  point->in = sourcePosition();
  point->bits = stream_.data_type & 7;
  // The window in output order: the bytes after the write position are the oldest.
  const std::size_t have = static_cast<std::size_t>(std::min<std::uint64_t>(produced_, window_.size()));
  point->window.resize(have);
  const std::size_t tail = window_.size() - windowPos_;
  if (have == window_.size()) {
    // With windowPos_ 1000, the 31768 bytes from there on come first, then the 1000 newest.
    std::memcpy(point->window.data(), window_.data() + windowPos_, tail);
    std::memcpy(point->window.data() + tail, window_.data(), windowPos_);
  } else {
    std::memcpy(point->window.data(), window_.data() + windowPos_ - have, have);
  }
  points_->add(std::move(point));
}

bool GzipStream::inflateSome() {
  if (!refillInput()) {
    if (failed_) return false;
    return fail("the compressed data ends early");
  }
  // Wrapping overwrites the oldest output, so read calls this only when nothing is pending.
  if (windowPos_ == window_.size()) windowPos_ = 0;
  stream_.next_out = window_.data() + windowPos_;
  const std::size_t room = window_.size() - windowPos_;
  stream_.avail_out = static_cast<uInt>(room);
  // Z_BLOCK makes inflate return at block boundaries, the places where a point can be taken.
  const int rc = inflate(&stream_, record_ ? Z_BLOCK : Z_NO_FLUSH);
  if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
    return fail("the compressed data is damaged");
  const std::size_t made = room - stream_.avail_out;
  pendingStart_ = windowPos_;
  pendingSize_ = made;
  windowPos_ += made;
  produced_ += made;
  // Bit 128 marks such a boundary; bit 64 marks a member's last block, after which no deflate data
  // follows to restart in.
  if (record_ && rc != Z_STREAM_END && (stream_.data_type & 128) && !(stream_.data_type & 64) &&
      produced_ >= points_->nextDue())
    recordPoint();
  if (rc == Z_STREAM_END) {
    if (raw_ && !skipTrailer()) return false;
    // Another member may follow; only the end of the input ends the data.
    if (!refillInput()) {
      if (failed_) return false;
      finished_ = true;
      return true;
    }
    // The next member has its own header, so detection is switched back on and zlib consumes its
    // trailer.
    raw_ = false;
    if (inflateReset2(&stream_, kGzipWindowBits) != Z_OK) return fail("the compressed data is damaged");
  }
  return true;
}

// Loops because inflateSome can succeed without output, for instance after a header alone. A count
// below n therefore means the end or a failure.
std::ptrdiff_t GzipStream::read(char* buffer, std::size_t n) {
  if (failed_) return -1;
  std::size_t copied = 0;
  while (copied < n) {
    if (pendingSize_ > 0) {
      const std::size_t take = std::min(pendingSize_, n - copied);
      std::memcpy(buffer + copied, window_.data() + pendingStart_, take);
      pendingStart_ += take;
      pendingSize_ -= take;
      copied += take;
      position_ += take;
      continue;
    }
    if (finished_) break;
    // Bytes before a failure are delivered; the next read reports it.
    if (!inflateSome()) return copied > 0 ? static_cast<std::ptrdiff_t>(copied) : -1;
  }
  return static_cast<std::ptrdiff_t>(copied);
}

bool GzipStream::seek(std::uint64_t offset) {
  // A failed stream counts as backward because its inflation state cannot be continued.
  const bool backward = failed_ || offset < position_;
  if (backward || offset - position_ > GzipCheckpoints::kSpacing) {
    // Going forward from here beats restarting at a point that is not closer.
    const std::shared_ptr<const GzipCheckpoints::Point> point = points_->before(offset);
    // From 20 MiB to 40 MiB, a point at 32 MiB is worth a restart, one at 16 MiB is not. Going
    // backward without a point restarts at 0.
    if ((backward || (point && point->out > position_)) && !restartAt(point.get())) return false;
  }
  char scratch[1 << 14];
  while (position_ < offset) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof scratch, offset - position_));
    const std::ptrdiff_t got = read(scratch, want);
    if (got < 0) return false;
    if (got == 0) return true;  // past the end: reads give 0
  }
  return true;
}
