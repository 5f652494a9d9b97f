#pragma once
// Prints and Save as files off the window's thread, from a snapshot of the scene taken
// when they start. Cancel leaves the printer and the files as they were: a print is drawn
// first and sent only when complete; a file is written beside its name and renamed over
// it only when complete.

#include <string>

#include "app/background_work.h"
#include "model/message.h"
#include "render/save_as.h"

class QPrinter;

/// Prints the picture on printer. printer is the work's until it returns.
BackgroundWork::Outcome printInBackground(QPrinter& printer);

/// Writes the picture to path by its extension with options; messages receive the
/// writer's messages (none when cancelled) and written whether the file was written.
BackgroundWork::Outcome saveInBackground(const std::string& path, const ExportOptions& options, Messages& messages,
                                         bool& written);
