#include "render/emf_file.h"

#include "model/atomic_file.h"
#include "model/shell_hooks.h"
#include "render/emf_surface.h"
#include "render/renderer.h"

namespace {
constexpr SurfaceRect kPictureRect{0, 0, 7000, 7000};
// Program name and picture title, each ended by a NUL, and a NUL closing the pair.
const std::u16string kDescription(u"Zelto\0Zeltoscope\0\0", 18);

// Draws the picture on a metafile surface and hands its bytes to use.
template <class Use>
bool withEmfBytes(Use use) {
  EmfSurface surface(kPictureRect, kDescription);
  if (!surface.ok()) return false;
  const MappingMode previous = surface.setMappingMode(MappingMode::HiMetric);
  renderScene(surface, kPictureRect, 0, +1);
  surface.setMappingMode(previous);
  const std::optional<std::string_view> bytes = surface.finish();
  if (!bytes) return false;
  use(*bytes);
  return true;
}

}  // namespace

std::optional<std::string> renderEmfBytes() {
  std::optional<std::string> out;
  withEmfBytes([&](std::string_view bytes) { out.emplace(bytes); });
  return out;
}

bool writeEmfFile(const std::string& path) {
  AtomicFile file;
  if (!file.open(path)) {
    showMessage({MessageKind::ViewOwned, "Warning !", "Enhanced Meta File Open failed !"});
    return false;
  }
  if (!withEmfBytes([&](std::string_view bytes) { file.write(bytes); })) {
    showMessage({MessageKind::ViewOwned, "Warning !", "Enhanced Meta File could not be made (out of memory)."});
    return false;
  }
  if (!file.commit()) {
    showMessage({MessageKind::ViewOwned, "Warning !", "Enhanced Meta File Write failed ! (" + file.error() + ")"});
    return false;
  }
  return true;
}
