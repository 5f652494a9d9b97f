#include "render/emf_file.h"

#include "model/atomic_file.h"
#include "model/shell_hooks.h"
#include "render/emf_surface.h"
#include "render/renderer.h"

namespace {
constexpr SurfaceRect kPictureRect{0, 0, 7000, 7000};
// Program name and picture title, each ended by a NUL, and a NUL closing the pair.
const std::u16string kDescription(u"Zelto\0Zeltoscope\0\0", 18);
}  // namespace

std::optional<std::string> renderEmfBytes() {
  EmfSurface surface(kPictureRect, kDescription);
  if (!surface.ok()) return std::nullopt;
  const MappingMode previous = surface.setMappingMode(MappingMode::HiMetric);
  renderScene(surface, kPictureRect, 0, +1);
  surface.setMappingMode(previous);
  return surface.finish();
}

bool writeEmfFile(const std::string& path) {
  const std::optional<std::string> bytes = renderEmfBytes();
  if (!bytes) {
    showMessage({MessageKind::ViewOwned, "Warning !", "Enhanced Meta File could not be made (out of memory)."});
    return false;
  }
  AtomicFile file;
  if (!file.open(path)) {
    showMessage({MessageKind::ViewOwned, "Warning !", "Enhanced Meta File Open failed !"});
    return false;
  }
  file.write(*bytes);
  if (!file.commit()) {
    showMessage({MessageKind::ViewOwned, "Warning !", "Enhanced Meta File Write failed ! (" + file.error() + ")"});
    return false;
  }
  return true;
}
