/*
 * Implements the shared file handle, the streams over a file and over memory, and a bounded read
 * of a whole stream. SharedFile owns the descriptor and closes it when the last holder lets go.
 * Streams on a regular file pass their own offset to pread and so do not disturb each other, while
 * streams on a pipe all draw from the same flow of bytes.
 */
#include "io/byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/safe_file_writer.h"

std::shared_ptr<SharedFile> SharedFile::open(const std::string& path, std::string* error, FileKinds kinds) {
  // Non-blocking open so that a FIFO without a writer cannot hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (error) *error = errorText(errno);
    return nullptr;
  }
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  const bool regular = known && S_ISREG(info.st_mode);
  if (!known || (kinds == FileKinds::Regular ? !regular : S_ISDIR(info.st_mode))) {
    if (error) *error = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  if (!regular) {
    // A pipe with a writer is read blocking, as a terminal is.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  const std::uint64_t size = regular && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  // From here the object owns fd. The size is the one at opening and does not follow later growth.
  return std::shared_ptr<SharedFile>(new SharedFile(fd, size, regular));
}

SharedFile::~SharedFile() { ::close(fd_); }

bool FileStream::seek(std::uint64_t offset) {
  // What a pipe has delivered is gone, so the only offset accepted is the present one, which needs
  // no move.
  if (!file_->regular() && offset != position_) {
    error_ = errorText(ESPIPE);
    return false;
  }
  position_ = offset;
  return true;
}

std::ptrdiff_t FileStream::read(char* buffer, std::size_t n) {
  for (;;) {
    const ssize_t got = file_->regular() ? ::pread(file_->descriptor(), buffer, n, static_cast<off_t>(position_))
                                         : ::read(file_->descriptor(), buffer, n);
    if (got >= 0) {
      position_ += static_cast<std::uint64_t>(got);
      return got;
    }
    // A signal that interrupts the call is no failure: the loop tries again from the unchanged
    // position.
    if (errno != EINTR) {
      error_ = errorText(errno);
      return -1;
    }
  }
}

bool MemoryStream::seek(std::uint64_t offset) {
  // Clamping keeps position_ within the bytes, so the subtraction in read cannot wrap. Seeking to
  // 50 in 10 bytes lands on 10, and the next read returns 0.
  position_ = std::min<std::uint64_t>(offset, bytes_.size());
  return true;
}

std::ptrdiff_t MemoryStream::read(char* buffer, std::size_t n) {
  const std::size_t left = bytes_.size() - static_cast<std::size_t>(position_);
  const std::size_t count = std::min(n, left);
  std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return static_cast<std::ptrdiff_t>(count);
}

std::optional<std::string> readRest(ByteStream& stream, std::uint64_t limit, bool* tooLarge) {
  std::string bytes;
  // The size only serves to reserve memory, and not when it is above limit; the loop below does
  // the real counting.
  if (const std::optional<std::uint64_t> size = stream.size(); size && *size <= limit)
    bytes.reserve(static_cast<std::size_t>(*size - std::min(*size, stream.position())));
  char piece[1 << 16];
  for (;;) {
    const std::ptrdiff_t got = stream.read(piece, sizeof piece);
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    // Tested before appending, so the string never grows past limit: with a limit of 10, ten bytes
    // pass and eleven fail. tooLarge is never set to false here, so the caller must do that first.
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      if (tooLarge) *tooLarge = true;
      return std::nullopt;
    }
    bytes.append(piece, static_cast<std::size_t>(got));
  }
}
