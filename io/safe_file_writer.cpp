#include "io/safe_file_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The process umask, read once while the program starts (single-threaded): setting and
// resetting it later could give another thread's new files the wrong mode in between.
mode_t readUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}
const mode_t g_umask = readUmask();

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path a symbolic link finally points to (also when that file does not exist yet),
// so that writing replaces the file and keeps the link; path itself when it is no link.
std::string followLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), target.data(), PATH_MAX);
    if (n <= 0) return path;
    std::string next(target.data(), static_cast<std::size_t>(n));
    path = next.front() == '/' ? next : folderOf(path) + next;
  }
  return path;
}

}  // namespace

std::string errorText(int errorNumber) {
  char buffer[256];
  // The GNU strerror_r returns the text (in buffer or a static string); no shared state.
  return ::strerror_r(errorNumber, buffer, sizeof buffer);
}

SafeFileWriter::~SafeFileWriter() { discard(); }

void SafeFileWriter::fail(const char* what) {
  if (error_.empty()) error_ = std::string(what) + ": " + errorText(errno);
}

bool SafeFileWriter::open(const std::string& path) {
  discard();
  error_.clear();
  buffer_.clear();
  target_ = followLinks(path);
  // A device or pipe (/dev/stdout, /dev/full, a FIFO) cannot be replaced by a
  // rename: write to it directly and still report every failed write.
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) {
      errno = EISDIR;
      fail("cannot create the file");
      return false;
    }
    // Non-blocking, so that a FIFO without a reader fails at once instead of hanging.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
      fail("cannot open the file");
      return false;
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    direct_ = true;
    return true;
  }
  direct_ = false;
  // The temporary name shares the target's folder so that rename() stays atomic.
  std::vector<char> name(target_.begin(), target_.end());
  const char suffix[] = ".zelto-XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    fail("cannot create the file");
    return false;
  }
  temp_.assign(name.data());
  // Keep the usual permissions of a new file (mkstemp makes it owner-only).
  struct stat st {};
  const mode_t mode = (::stat(target_.c_str(), &st) == 0) ? (st.st_mode & 07777) : (0666 & ~g_umask);
  ::fchmod(fd_, mode);
  return true;
}

bool SafeFileWriter::flushBuffer() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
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

void SafeFileWriter::write(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) flushBuffer();
}

bool SafeFileWriter::commit() {
  if (fd_ < 0) {
    if (error_.empty()) error_ = "file not open";
    return false;
  }
  bool ok = error_.empty() && flushBuffer();
  // Devices and pipes need no sync (and many refuse it).
  if (ok && !direct_ && ::fsync(fd_) != 0) {
    fail("write failed");
    ok = false;
  }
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
  temp_.clear();
  return ok;
}

void SafeFileWriter::discard() {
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

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* error) {
  SafeFileWriter file;
  bool ok = file.open(path);
  if (ok) {
    file.write(bytes);
    ok = file.commit();
  }
  if (!ok && error) *error = file.error();
  return ok;
}
