#pragma once
// The picture as an enhanced metafile: 70 mm square, MM_HIMETRIC, for files and the clipboard.

#include <optional>
#include <string>

#include "model/message.h"

struct PictureInput;

/// The metafile bytes of the picture, its hidden atoms left out when asked; nothing when
/// it could not be made.
std::optional<std::string> renderEmfBytes(const PictureInput& in, bool leaveOutHidden = false);
/// The same for the current scene.
std::optional<std::string> renderEmfBytes();

/// Writes the metafile at path. Adds its message and returns false when it cannot be written.
bool writeEmfFile(const std::string& path, const PictureInput& in, Messages& messages, bool leaveOutHidden = false);
/// The same for the current scene.
bool writeEmfFile(const std::string& path, Messages& messages);
