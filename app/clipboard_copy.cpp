#include "app/clipboard_copy.h"

#include <memory>

#include "app/picture_renderings.h"
#include "app/picture_settings.h"
#include "model/scene_state.h"
#include "platform/platform.h"
#include "render/emf_file.h"
#include "render/projection.h"

namespace {

void appMessage(const char* text) { platform().messageBox(Message{MessageKind::App, "Zelto", text}); }

void putOnClipboard(const std::vector<ClipboardItem>& items) {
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

}  // namespace

void copyPictureToClipboard() {
  // Desktops other than the classic one rarely paste metafiles, so the same picture
  // also goes on as SVG and PNG. Rendering all three at once took seconds on large
  // scenes (the SVG of a million atoms is over 100 MB); a paste asks for one, later,
  // of the scene and the picture settings as they were at the copy. The metafile
  // leaves the hidden atoms out when asked; SVG always does.
  auto copied = std::make_shared<const SceneSnapshot>(scene());
  const bool leaveOutHidden = pictureSettings().leaveOutHidden;
  const bool shaded = pictureSettings().shaded;
  putOnClipboard({
      {"image/x-emf",
       [copied, leaveOutHidden] { return renderEmfBytes(copied->input(), leaveOutHidden).value_or(std::string()); }},
      {"image/svg+xml", [copied, shaded] { return renderSvgBytes(copied->input(), shaded); }},
      {"image/png", [copied, shaded] { return renderPngBytes(copied->input(), shaded); }},
  });
}

void copyTextToClipboard(const std::string& text) {
  putOnClipboard({{"text/plain", [text] { return text; }}});
}
