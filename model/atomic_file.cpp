/*
 * Collects bytes in a buffer and sends them to a descriptor that is either a temporary file or,
 * for a device or pipe, the target itself. The calls go open, write as often as needed, then
 * commit; the first failure is kept in error_, turns later writes into no-ops and makes commit
 * return false. A non-empty temp_ means a temporary file still has to be renamed or removed, which
 * discard relies on when open or the destructor calls it.
 */
#include "model/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

AtomicFile::~AtomicFile() { discard(); }

// Reads errno, so it has to follow the failed call directly; later failures do not replace the
// first message.
void AtomicFile::fail(const char* what) {
  if (error_.empty()) error_ = std::string(what) + ": " + std::strerror(errno);
}

bool AtomicFile::open(const std::string& path) {
  discard();
  error_.clear();
  buffer_.clear();
  target_ = path;
  // A device or pipe (/dev/stdout, /dev/full, a FIFO) cannot be replaced by a
  // rename: write to it directly and still report every failed write.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) {
      errno = EISDIR;
      fail("cannot create the file");
      return false;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) {
      fail("cannot open the file");
      return false;
    }
    direct_ = true;
    return true;
  }
  direct_ = false;
  // The temporary name shares the target's folder so that rename() stays atomic.
  std::vector<char> name(path.begin(), path.end());
  const char suffix[] = ".zelto-XXXXXX";
  // sizeof counts the closing NUL, which mkstemp needs; it then replaces the X characters in
  // place.
  name.insert(name.end(), suffix, suffix + sizeof suffix);
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    fail("cannot create the file");
    return false;
  }
  // umask can only be read by setting it, so it is set to 0 and put straight back.
  temp_.assign(name.data());
  // Keep the usual permissions of a new file (mkstemp makes it owner-only).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  // A replaced file passes on its own mode; a new one under umask 022 gets 0644.
  const mode_t mode = (::stat(path.c_str(), &st) == 0) ? (st.st_mode & 07777) : (0666 & ~mask);
  ::fchmod(fd_, mode);
  return true;
}

bool AtomicFile::flushBuffer() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    // write may take only part: if 40000 of 65536 bytes go out, the next round starts at byte
    // 40000.
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write failed");
      buffer_.clear();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

void AtomicFile::write(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) flushBuffer();
}

bool AtomicFile::commit() {
  if (fd_ < 0) {
    if (error_.empty()) error_ = "file not open";
    return false;
  }
  // The order matters: flush, sync and close must all succeed before the rename puts the new
  // content in the target's place.
  bool ok = error_.empty() && flushBuffer();
  // Devices and pipes need no sync (and many refuse it).
  if (ok && !direct_ && ::fsync(fd_) != 0) {
    fail("write failed");
    ok = false;
  }
  // close comes first in the condition so that the descriptor is released even after an earlier
  // failure.
  if (::close(fd_) != 0 && ok) {
    fail("write failed");
    ok = false;
  }
  fd_ = -1;
  if (direct_) return ok;
  if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
    fail("cannot replace the file");
    ok = false;
  }
  if (!ok) {
    ::unlink(temp_.c_str());
  }
  // Cleared so that a later discard does not try to unlink a name that is gone.
  temp_.clear();
  return ok;
}

void AtomicFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  buffer_.clear();
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  AtomicFile file;
  bool ok = file.open(path);
  if (ok) {
    file.write(bytes);
    ok = file.commit();
  }
  if (!ok && error) *error = file.error();
  return ok;
}
