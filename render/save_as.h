#pragma once
// Save as: the file name's extension chooses the writer.

#include <string>

#include "model/message.h"

struct PictureInput;

enum class ExportKind { Emf, PostScript, Ngraph, Unknown };

/// The kind for a file name or path: the text after the last "." of the name
/// without folder, compared without regard to case ("emf"; "eps" or "ps"; "ngp").
ExportKind exportKindForFileName(const std::string& fileName);

/// Writes path with the writer its extension names (PostScript titled with the
/// name without folder). False when nothing was written; an unknown extension
/// gives false without a message, a failed write adds the writer's message.
bool saveAsByExtension(const std::string& path, const PictureInput& in, Messages& messages);
/// The same for the current scene.
bool saveAsByExtension(const std::string& path, Messages& messages);
