#include "render/picture_files.h"

#include <new>

#include "io/cancel_flag.h"
#include "io/file_name.h"
#include "io/safe_file_writer.h"
#include "io/work_progress.h"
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

// Bytes in GiB with one decimal, rounded up ("9.3"); the same in every locale.
std::string gibibytes(std::uint64_t bytes) {
  const std::uint64_t tenths = (bytes * 10 + (std::uint64_t{1} << 30) - 1) >> 30;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::optional<std::string> pictureFileBytes(PictureFileKind kind, const PictureInput& in,
                                            const PictureOptions& options) {
  // The shares of the progress bar: the projection, then the pixels and their compression
  // (PNG), or the hidden discs left out and the text (SVG, PDF).
  Picture picture;
  {
    const ProgressStage projecting(0.0, 0.05);
    // The pixels leave out the half bonds nearer discs hide from the start.
    picture = kind == PictureFileKind::Png ? pixelPictureOf(in, options) : pictureOf(in, options);
  }
  const CancelFlag* flag = currentCancelFlag();
  throwIfCancelled(flag);
  if (kind == PictureFileKind::Png) {
    PixelImage image;
    {
      const ProgressStage drawing(0.05, 0.7);
      image = rasterisePicture(picture);
    }
    const ProgressStage compressing(0.7, 1.0);
    return pngBytes(image, picture.dpi);
  }
  {
    const ProgressStage hiding(0.05, 0.3);
    roundDiscsForText(picture);
    leaveOutHiddenDiscs(picture);
  }
  throwIfCancelled(flag);
  const ProgressStage writing(0.3, 1.0);
  if (kind == PictureFileKind::Svg) return svgText(picture);
  if (kind == PictureFileKind::Svgz) {
    std::string text;
    {
      const ProgressStage drawing(0.0, 0.8);
      text = svgText(picture);
    }
    throwIfCancelled(flag);
    // The text of a large model repeats one element pattern: level 6 gets nearly all of
    // what 9 would, at a fraction of the time.
    return gzipBytes(text, 6);
  }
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
  const std::string fileName(fileNameOf(path, PathSeparators::Slash));
  const std::string noMemory = "Not enough memory to make the " + name + " File " + fileName + ".";
  std::optional<std::string> bytes;
  try {
    bytes = pictureFileBytes(kind, in, options);
  } catch (const PictureTooLarge& large) {
    warn(name + " File " + fileName + " not made: the " + std::to_string(options.width) + " x " +
         std::to_string(options.height) + " picture would take " + gibibytes(large.bytes) + " GiB, more than the " +
         gibibytes(kRasterMemoryCap) + " GiB a picture may take.");
    return false;
  } catch (const std::bad_alloc&) {
    warn(noMemory);
    return false;
  } catch (const WorkCancelled&) {  // Cancel: nothing to say, the file as it was
    return false;
  }
  if (!bytes) {
    warn(noMemory);
    return false;
  }
  file.write(*bytes);
  if (!file.commit()) {
    warn(name + " File Write failed ! (" + file.error() + ")");
    return false;
  }
  return true;
}
