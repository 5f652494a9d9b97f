#pragma once
// The picture as a shell script of drawing objects for the Ngraph plotting program:
// the 7000 x 7000 square with corners (7000, 11400) and (14000, 18400), y down.

#include <string>

#include "model/message.h"

class TextSink;
struct Picture;
struct PictureInput;

/// Appends the whole script of a picture described for Ngraph to the sink.
void emitNgraphScript(TextSink& sink, const Picture& picture);
/// The same for in, its hidden atoms left out when asked.
void emitNgraphScript(TextSink& sink, const PictureInput& in, bool leaveOutHidden = false);
/// The same for the current scene.
void emitNgraphScript(TextSink& sink);

/// The whole script of the current scene (CR LF line ends).
std::string ngraphScriptText();

/// Writes the script at path. Adds its message and returns false when the file cannot
/// be written.
bool writeNgraphScript(const std::string& path, const PictureInput& in, Messages& messages,
                       bool leaveOutHidden = false);
/// The same for the current scene.
bool writeNgraphScript(const std::string& path, Messages& messages);
