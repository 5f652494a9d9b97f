#pragma once
// The picture as a shell script of drawing objects for the Ngraph plotting program:
// the 7000 x 7000 square with corners (7000, 11400) and (14000, 18400), y down.

#include <string>

class TextSink;

/// Appends the whole script of the current scene to the sink.
void emitNgraphScript(TextSink& sink);

/// The whole script of the current scene (CR LF line ends).
std::string ngraphScriptText();

/// Writes the script at path. Shows its own message and returns false when the
/// file cannot be written.
bool writeNgraphScript(const std::string& path);
