#pragma once
// Writes a file through a temporary file in the same folder, renamed over the target
// only when everything was written, so a failed write never destroys an existing file
// and leaves no temporary file behind. A target that is a device or pipe is written
// directly; a target that is a symbolic link keeps the link and replaces the file it
// points to.

#include <string>
#include <string_view>

class SafeFileWriter {
 public:
  SafeFileWriter() = default;
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;
  /// Discards the temporary file unless commit() succeeded.
  ~SafeFileWriter();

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
  bool flushBuffer();
  static constexpr std::size_t kBufferSize = 1 << 16;

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool direct_ = false;  // writing straight to a device or pipe
  std::string buffer_;
  std::string error_;
};

/// Writes the whole text at once. False (with an error text) when anything failed.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* error = nullptr);

/// The system's text for an errno value (thread-safe).
std::string errorText(int errorNumber);
