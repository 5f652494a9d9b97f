#pragma once
// PNG, SVG (plain or gzip-compressed) and PDF files of a scene's picture: projected at the options' size, SVG and
// PDF without their hidden discs, written through the safe file writer.

#include <optional>
#include <string>

#include "model/message.h"
#include "render/picture.h"

/// Svgz: the SVG file compressed with gzip, as drawing programs and browsers read it.
enum class PictureFileKind { Png, Svg, Svgz, Pdf };

/// The picture of in at the options' size (discs as projected, none left out).
Picture pictureOf(const PictureInput& in, const PictureOptions& options);

/// The bytes of the file; nothing when they could not be made (out of memory). Throws
/// WorkCancelled once the calling thread's cancel flag is set; tells its progress.
std::optional<std::string> pictureFileBytes(PictureFileKind kind, const PictureInput& in,
                                            const PictureOptions& options);

/// Writes the file at path. Adds "Warning !" with the reason to messages and returns
/// false when it cannot be written; an existing file at path then stays as it was.
bool writePictureFile(PictureFileKind kind, const std::string& path, const PictureInput& in,
                      const PictureOptions& options, Messages& messages);
