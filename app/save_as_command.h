#pragma once
// Save as: the save dialog, then the writer chosen by the file name's extension.

#include <functional>
#include <string>

#include "model/frame.h"
#include "model/message.h"

/// Gives the frame shown exactly as its file holds it; false with a message when it cannot.
using ShownFrameReader = std::function<bool(Frame& frame, Messages& messages)>;

/// The message for a name whose extension is none of the exports'.
std::string unknownFileTypeText(const std::string& path);

/// Shows the dialog and writes the chosen file; an unknown extension gets a message.
/// A .xyz name gets the frame shown as extended XYZ, from shownFrame when it is given
/// (the file's own numbers), else from the scene. True when a file was written.
bool saveAsCommand(const ShownFrameReader& shownFrame = {});
