/*
 * Writes a whole text file through a SafeFileWriter: open, let emit fill the sink, flush, commit.
 * Either failure appends one warning to messages and returns false.
 */
#include "render/text_file.h"

#include "io/safe_file_writer.h"

bool writeTextFile(const std::string& path, const char* openFailed, const char* writeFailed,
                   const std::function<void(TextSink&)>& emit, Messages& messages) {
  SafeFileWriter file;
  if (!file.open(path)) {
    messages.push_back({MessageKind::ViewOwned, "Warning !", openFailed});
    return false;
  }
  TextSink sink(file);
  emit(sink);
  sink.flush();
  // The one check after opening: emit and flush return nothing here.
  if (!file.commit()) {
    messages.push_back({MessageKind::ViewOwned, "Warning !", std::string(writeFailed) + " (" + file.error() + ")"});
    return false;
  }
  return true;
}
