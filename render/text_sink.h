#pragma once
// Collects the text of an export writer, either whole in memory or passed on in
// chunks to a file, so that a picture of a million atoms never sits whole in memory.

#include <functional>
#include <string>

class AtomicFile;

class TextSink {
 public:
  /// Keeps all text in memory.
  TextSink() = default;
  /// Passes the text on to file in chunks.
  explicit TextSink(AtomicFile& file) : file_(&file) {}

  /// The buffer to append to.
  std::string& text() { return text_; }
  /// Hands a full buffer on to the file (nothing in memory or while the buffer is small).
  void flushIfLarge();
  /// Hands the rest on to the file.
  void flush();

 private:
  static constexpr std::size_t kChunk = 1 << 20;
  std::string text_;
  AtomicFile* file_ = nullptr;
};

/// Writes a text file through AtomicFile, emit filling the sink. A file that cannot
/// be created shows "Warning !" with openFailed; a failed write shows writeFailed and
/// the reason, and leaves an existing file at path as it was.
bool writeTextFile(const std::string& path, const char* openFailed, const char* writeFailed,
                   const std::function<void(TextSink&)>& emit);
