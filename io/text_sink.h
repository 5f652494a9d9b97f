#pragma once
// Collects the text of a writer, either whole in memory or passed on in chunks to a
// file, so that a picture of a million atoms never sits whole in memory.

#include <string>

class SafeFileWriter;

class TextSink {
 public:
  /// Keeps all text in memory.
  TextSink() = default;
  /// Passes the text on to file in chunks.
  explicit TextSink(SafeFileWriter& file) : file_(&file) {}

  /// The buffer to append to.
  std::string& text() { return text_; }
  /// Hands a full buffer on to the file (nothing in memory or while the buffer is small).
  void flushIfLarge();
  /// Hands the rest on to the file.
  void flush();

 private:
  static constexpr std::size_t kChunk = 1 << 20;
  std::string text_;
  SafeFileWriter* file_ = nullptr;
};
