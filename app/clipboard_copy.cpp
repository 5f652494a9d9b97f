#include "app/clipboard_copy.h"

#include <memory>
#include <utility>

#include "app/picture_renderings.h"
#include "model/scene_state.h"
#include "platform/platform.h"
#include "render/emf_file.h"

namespace {

void appMessage(const char* text) { platform().messageBox(Message{MessageKind::App, "Zelto", text}); }

// The scene as it was at the copy. The renderers draw the process-wide scene, so the
// copy takes its place while one of them runs (on the window's thread, between events).
class CopiedScene {
 public:
  CopiedScene() : scene_(scene()) {}

  template <class Render>
  std::string render(Render draw) {
    struct Swap {
      SceneState& copy;
      explicit Swap(SceneState& c) : copy(c) { std::swap(scene(), copy); }
      ~Swap() { std::swap(scene(), copy); }
    } swapped(scene_);
    return draw();
  }

 private:
  SceneState scene_;
};

}  // namespace

void copyPictureToClipboard() {
  // Desktops other than the classic one rarely paste metafiles, so the same picture
  // also goes on as SVG and PNG. Rendering all three at once took seconds on large
  // scenes (the SVG of a million atoms is over 100 MB); a paste asks for one.
  auto copied = std::make_shared<CopiedScene>();
  const std::vector<ClipboardItem> items = {
      {"image/x-emf", [copied] { return copied->render([] { return renderEmfBytes().value_or(std::string()); }); }},
      {"image/svg+xml", [copied] { return copied->render(renderSvgBytes); }},
      {"image/png", [copied] { return copied->render(renderPngBytes); }},
  };

  Platform& p = platform();
  if (!p.openClipboard()) {
    appMessage("Cannot open the Clipboard");
    return;
  }
  if (!p.emptyClipboard()) {
    p.closeClipboard();
    appMessage("Cannot empty the Clipboard");
    return;
  }
  if (!p.setClipboardData(items)) appMessage("Unable to set Clipboard data");
  p.closeClipboard();
}
