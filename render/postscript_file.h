#pragma once
// The picture as an Encapsulated PostScript file: 7000 x 7000 hundredths of a
// millimetre, the numbers in those units, turned into points by the file's own procedures.

#include <string>

#include "model/message.h"

class TextSink;
struct Picture;
struct PictureInput;

/// Appends the whole EPS text of a picture described for PostScript, titled with
/// fileName, to the sink.
void emitPostScript(TextSink& sink, const Picture& picture, const std::string& fileName);
/// The same for in, its hidden atoms left out when asked.
void emitPostScript(TextSink& sink, const PictureInput& in, const std::string& fileName, bool leaveOutHidden = false);
/// The same for the current scene.
void emitPostScript(TextSink& sink, const std::string& fileName);

/// The whole EPS text of the current scene (CR LF line ends).
std::string postScriptText(const std::string& fileName);

/// Writes the EPS file at path; fileName is the title (the name without folder).
/// Adds its message and returns false when the file cannot be written.
bool writePostScriptFile(const std::string& path, const PictureInput& in, const std::string& fileName,
                         Messages& messages, bool leaveOutHidden = false);
/// The same for the current scene.
bool writePostScriptFile(const std::string& path, const std::string& fileName, Messages& messages);
