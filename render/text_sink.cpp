/*
 * Buffers export text and passes it to an AtomicFile in chunks, or keeps it all in memory when
 * there is no file.
 */
#include "render/text_sink.h"

#include "model/atomic_file.h"
#include "model/shell_hooks.h"

void TextSink::flushIfLarge() {
  // Hands on from 1,048,576 bytes (1 << 20) up; without a file the text just grows.
  if (file_ != nullptr && text_.size() >= kChunk) flush();
}

void TextSink::flush() {
  if (file_ == nullptr) return;
  file_->write(text_);
  text_.clear();
}

bool writeTextFile(const std::string& path, const char* openFailed, const char* writeFailed,
                   const std::function<void(TextSink&)>& emit) {
  AtomicFile file;
  if (!file.open(path)) {
    showMessage({MessageKind::ViewOwned, "Warning !", openFailed});
    return false;
  }
  TextSink sink(file);
  emit(sink);
  sink.flush();
  if (!file.commit()) {
    showMessage({MessageKind::ViewOwned, "Warning !", std::string(writeFailed) + " (" + file.error() + ")"});
    return false;
  }
  return true;
}
