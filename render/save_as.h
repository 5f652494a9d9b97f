#pragma once
// Save as: the file name's extension chooses the writer (render/export_table.h).

#include <string>

#include "model/message.h"
#include "render/picture.h"

struct PictureInput;

/// What Save as takes besides the scene: the size, resolution, background and shading
/// of PNG, SVG and PDF files, and whether PostScript, EMF and Ngraph files leave the
/// hidden atoms out (SVG and PDF always do).
struct ExportOptions {
  PictureOptions picture;
  bool leaveOutHidden = false;
};

/// Writes path with the writer its extension names, as below, with the options; a
/// culled export leaves the hidden atoms out when the options ask it. Running
/// out of memory adds "Not enough memory to write NAME." and gives false.
bool saveAsByExtension(const std::string& path, const PictureInput& in, const ExportOptions& options,
                       Messages& messages);

/// Writes path with the writer its extension names (PostScript titled with the
/// name without folder). False when nothing was written; an unknown extension
/// gives false without a message, a failed write adds the writer's message.
bool saveAsByExtension(const std::string& path, const PictureInput& in, Messages& messages);
/// The same for the current scene.
bool saveAsByExtension(const std::string& path, Messages& messages);
