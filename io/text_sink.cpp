/*
 * Passes buffered text to the file writer, then empties the buffer.
 */
#include "io/text_sink.h"

#include "io/safe_file_writer.h"

void TextSink::flushIfLarge() {
  if (file_ != nullptr && text_.size() >= kChunk) flush();
}

void TextSink::flush() {
  if (file_ == nullptr) return;
  file_->write(text_);
  text_.clear();
}
