#pragma once
// A text file written through the safe file writer, with the writer's messages.

#include <functional>
#include <string>

#include "io/text_sink.h"
#include "model/message.h"

/// Writes a text file, emit filling the sink. A file that cannot be created adds
/// "Warning !" with openFailed to messages; a failed write adds writeFailed and the
/// reason, and leaves an existing file at path as it was.
bool writeTextFile(const std::string& path, const char* openFailed, const char* writeFailed,
                   const std::function<void(TextSink&)>& emit, Messages& messages);
