#pragma once
// Writes a file through a temporary file in the same folder, renamed over the
// target only when everything was written, so a failed write never destroys
// an existing file and leaves no temporary file behind. A target that is a
// device or pipe is written directly.

#include <cstdio>
#include <string>
#include <string_view>

class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  /// Discards the temporary file unless commit() succeeded.
  ~AtomicFile();

  /// Creates the temporary file beside path. False when it cannot be created.
  bool open(const std::string& path);
  /// Appends bytes; errors are remembered and reported by commit().
  void write(std::string_view bytes);
  /// Flushes, syncs and renames over the target. False on any write error.
  bool commit();
  /// Removes the temporary file without touching the target.
  void discard();

  /// Description of the first failure (for messages), empty when none.
  const std::string& error() const { return error_; }

 private:
  void fail(const char* what);
  static constexpr std::size_t kBufferSize = 1 << 16;

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool direct_ = false;  // writing straight to a device or pipe
  std::string buffer_;
  std::string error_;
  bool flushBuffer();
};

/// Writes the whole text at once. False (with an error text) when anything failed.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);
