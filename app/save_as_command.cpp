#include "app/save_as_command.h"

#include "io/file_name.h"
#include "platform/platform.h"
#include "platform/shell_hooks.h"
#include "render/picture_settings.h"
#include "render/save_as.h"

namespace {

// The PNG size last chosen, offered again the next time.
PngSizeRequest& lastPngSize() {
  static PngSizeRequest size;
  return size;
}

}  // namespace

std::string unknownFileTypeText(const std::string& path) {
  return "Unknown file type: " + std::string(fileNameOf(path, PathSeparators::SlashOrBackslash)) +
         "\nThe picture can be saved as .emf, .eps, .ps, .ngp, .png, .svg or .pdf; nothing was written.";
}

void saveAsCommand() {
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.title = "Save as a scalable file.( *.emf, *.eps, *.ps)";
  request.filter =
      "PostScript File (*.ps)|*.ps|Encoupseled PostScript File (*.eps)|*.eps|Enhanced Meta File "
      "(*.emf)|*.emf|Ngraph Shell File (*.ngp)|*.ngp|PNG Picture (*.png)|*.png|SVG Picture (*.svg)|*.svg|"
      "PDF Picture (*.pdf)|*.pdf||";
  request.initialName = "*.ps;*.eps;*.emf;*.ngp;*.png;*.svg;*.pdf";
  request.flags = ofn::kSaveFlags;
  const FileDialogResult answer = platform().fileDialog(request);
  if (!answer.accepted) return;
  // A silent no-op looked like a successful save; tell the user instead.
  const ExportKind kind = exportKindForFileName(answer.path);
  if (kind == ExportKind::Unknown) {
    platform().messageBox(Message{MessageKind::Ownerless, "Warning !", unknownFileTypeText(answer.path)});
    return;
  }
  ExportOptions options;
  options.leaveOutHidden = pictureSettings().leaveOutHidden;
  options.picture.shaded = pictureSettings().shaded;
  if (kind == ExportKind::Png) {
    PngSizeRequest size = lastPngSize();
    if (!platform().pngSizeDialog(size)) return;
    lastPngSize() = size;
    options.picture.width = size.width;
    options.picture.height = size.height;
    options.picture.dpi = size.dpi;
    options.picture.transparent = size.transparent;
  }
  Messages messages;
  saveAsByExtension(answer.path, pictureInput(scene()), options, messages);
  showMessages(messages);
}
