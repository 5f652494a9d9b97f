#include "app/clipboard_copy.h"

#include "app/picture_renderings.h"
#include "platform/platform.h"
#include "render/emf_file.h"
#include "render/hidden_atoms.h"
#include "render/picture_settings.h"

namespace {

void appMessage(const char* text) { platform().messageBox(Message{MessageKind::App, "Zelto", text}); }

}  // namespace

void copyPictureToClipboard() {
  // Desktops other than the classic one rarely paste metafiles, so the same picture
  // also goes on as SVG and PNG.
  std::vector<ClipboardItem> items;
  // The metafile leaves the hidden atoms out when asked; SVG always does.
  const PictureInput in = pictureInput(scene());
  const std::optional<InputWithoutHidden> without =
      pictureSettings().leaveOutHidden ? std::optional<InputWithoutHidden>(std::in_place, in, ClassicOutput::Emf)
                                       : std::nullopt;
  if (std::optional<std::string> emf = renderEmfBytes(without ? without->input() : in); emf && !emf->empty())
    items.push_back(ClipboardItem{"image/x-emf", std::move(*emf)});
  std::string svg = renderSvgBytes();
  if (!svg.empty()) items.push_back(ClipboardItem{"image/svg+xml", std::move(svg)});
  std::string png = renderPngBytes();
  if (!png.empty()) items.push_back(ClipboardItem{"image/png", std::move(png)});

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
  // No picture at all cannot be set: say so rather than leave an emptied clipboard silently.
  if (items.empty() || !p.setClipboardData(items)) appMessage("Unable to set Clipboard data");
  p.closeClipboard();
}
