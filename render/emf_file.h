#pragma once
// The picture as an enhanced metafile: 70 mm square, MM_HIMETRIC, for files and the clipboard.

#include <optional>
#include <string>

/// The metafile bytes of the current picture; nothing when it could not be made.
std::optional<std::string> renderEmfBytes();

/// Writes the metafile at path. Shows a message and returns false when it cannot be written.
bool writeEmfFile(const std::string& path);
