/*
 * Turns a picture into enhanced metafile bytes, returned as a string or written to a file. Both
 * routes go through withEmfBytes, which draws on a surface in memory and lends the finished bytes
 * to a callback. The overloads without a picture take the current scene.
 */
#include "render/emf_file.h"

#include "io/safe_file_writer.h"
#include "model/scene_state.h"
#include "render/emf_surface.h"
#include "render/classic_layout.h"
#include "render/renderer.h"

namespace {
constexpr SurfaceRect kPictureRect{0, 0, 7000, 7000};
// Program name and picture title, each ended by a NUL, and a NUL closing the pair.
const std::u16string kDescription(u"Zelto\0Zeltoscope\0\0", 18);

// Draws the picture on a metafile surface and hands its bytes to use.
template <class Use>
bool withEmfBytes(const PictureInput& in, bool leaveOutHidden, Use use) {
  EmfSurface surface(kPictureRect, kDescription);
  if (!surface.ok()) return false;
  // The picture's 7000 units a side are hundredths of a millimetre only in this mode.
  const MappingMode previous = surface.setMappingMode(MappingMode::HiMetric);
  drawPicture(surface, classicPicture(in, ClassicOutput::Emf, leaveOutHidden));
  // This appends a record too, so it has to come before finish() ends the metafile.
  surface.setMappingMode(previous);
  // One check is enough for the whole drawing: after a failed record the surface stays failed and
  // finish() returns nothing. The view points into the surface's own buffer, so use must be done
  // with it before this function returns.
  const std::optional<std::string_view> bytes = surface.finish();
  if (!bytes) return false;
  use(*bytes);
  return true;
}

void warn(Messages& messages, std::string text) {
  messages.push_back({MessageKind::ViewOwned, "Warning !", std::move(text)});
}

}  // namespace

std::optional<std::string> renderEmfBytes(const PictureInput& in, bool leaveOutHidden) {
  std::optional<std::string> out;
  // The string takes a copy, as the view dies with the surface.
  withEmfBytes(in, leaveOutHidden, [&](std::string_view bytes) { out.emplace(bytes); });
  return out;
}

std::optional<std::string> renderEmfBytes() { return renderEmfBytes(pictureInput(scene())); }

bool writeEmfFile(const std::string& path, const PictureInput& in, Messages& messages, bool leaveOutHidden) {
  SafeFileWriter file;
  if (!file.open(path)) {
    warn(messages, "Enhanced Meta File Open failed !");
    return false;
  }
  // A metafile that fails leaves here, so commit() is reached only with complete bytes.
  if (!withEmfBytes(in, leaveOutHidden, [&](std::string_view bytes) { file.write(bytes); })) {
    warn(messages, "Enhanced Meta File could not be made (out of memory).");
    return false;
  }
  if (!file.commit()) {
    warn(messages, "Enhanced Meta File Write failed ! (" + file.error() + ")");
    return false;
  }
  return true;
}

bool writeEmfFile(const std::string& path, Messages& messages) {
  return writeEmfFile(path, pictureInput(scene()), messages);
}
