#pragma once
// The picture as an Encapsulated PostScript file: 7000 x 7000 hundredths of a
// millimetre, the numbers in those units, turned into points by the file's own procedures.

#include <string>

class TextSink;

/// Appends the whole EPS text of the current scene, titled with fileName, to the sink.
void emitPostScript(TextSink& sink, const std::string& fileName);

/// The whole EPS text of the current scene (CR LF line ends).
std::string postScriptText(const std::string& fileName);

/// Writes the EPS file at path; fileName is the title (the name without folder).
/// Shows its own message and returns false when the file cannot be written.
bool writePostScriptFile(const std::string& path, const std::string& fileName);
