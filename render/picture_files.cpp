#include "render/picture_files.h"

#include "io/safe_file_writer.h"
#include "render/deflate.h"
#include "render/disc_raster.h"
#include "render/pdf_file.h"
#include "render/png_file.h"
#include "render/svg_file.h"

namespace {

const char* kindName(PictureFileKind kind) {
  switch (kind) {
    case PictureFileKind::Png: return "PNG";
    case PictureFileKind::Svg:
    case PictureFileKind::Svgz: return "SVG";
    case PictureFileKind::Pdf: return "PDF";
  }
  return "";
}

}  // namespace

Picture pictureOf(const PictureInput& in, const PictureOptions& options) {
  const PictureFrame frame = pictureFrameOfSize(in, options.width, options.height);
  Projection projection;
  projectPicture(in, frame, projection);
  return makePicture(in, frame, std::move(projection), options);
}

std::optional<std::string> pictureFileBytes(PictureFileKind kind, const PictureInput& in,
                                            const PictureOptions& options) {
  Picture picture = pictureOf(in, options);
  if (kind == PictureFileKind::Png) return pngBytes(rasterisePicture(picture), picture.dpi);
  roundDiscsForText(picture);
  leaveOutHiddenDiscs(picture);
  if (kind == PictureFileKind::Svg) return svgText(picture);
  // The text of a large model repeats one element pattern: level 6 gets nearly all of
  // what 9 would, at a fraction of the time.
  if (kind == PictureFileKind::Svgz) return gzipBytes(svgText(picture), 6);
  return pdfBytes(picture);
}

bool writePictureFile(PictureFileKind kind, const std::string& path, const PictureInput& in,
                      const PictureOptions& options, Messages& messages) {
  const std::string name = kindName(kind);
  auto warn = [&](std::string text) { messages.push_back({MessageKind::ViewOwned, "Warning !", std::move(text)}); };
  SafeFileWriter file;
  if (!file.open(path)) {
    warn(name + " File Open failed !");
    return false;
  }
  const std::optional<std::string> bytes = pictureFileBytes(kind, in, options);
  if (!bytes) {
    warn(name + " File could not be made (out of memory).");
    return false;
  }
  file.write(*bytes);
  if (!file.commit()) {
    warn(name + " File Write failed ! (" + file.error() + ")");
    return false;
  }
  return true;
}
