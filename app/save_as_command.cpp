#include "app/save_as_command.h"

#include "app/background_output.h"
#include "app/picture_settings.h"
#include "formats/xyz.h"
#include "model/scene_frame.h"
#include "model/scene_state.h"
#include "io/file_name.h"
#include "platform/platform.h"
#include "platform/shell_hooks.h"
#include "render/export_table.h"
#include "render/save_as.h"

namespace {

// The PNG size last chosen, offered again the next time.
PngSizeRequest& lastPngSize() {
  static PngSizeRequest size;
  return size;
}

// The .xyz copy of the frame shown, written on the window's thread (one frame is quick).
bool saveXyz(const std::string& path, const ShownFrameReader& shownFrame) {
  Messages messages;
  Frame frame;
  const bool read = shownFrame ? shownFrame(frame, messages) : (frame = frameOfScene(scene()), true);
  const bool written = read && writeXyzFile(path, frame, messages);
  showMessages(messages);
  return written;
}

}  // namespace

std::string unknownFileTypeText(const std::string& path) {
  return "Unknown file type: " + std::string(fileNameOf(path, PathSeparators::SlashOrBackslash)) +
         "\nThe picture can be saved as " + exportExtensionList() + "; nothing was written.";
}

bool saveAsCommand(const ShownFrameReader& shownFrame) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.title = exportDialogTitle();
  // The atoms as extended XYZ come last: not a picture, written from the frame.
  request.filter = exportDialogFilter() + exportFilterEntry("Extended XYZ Atoms", "xyz") + "|";
  request.initialName = exportDialogPattern() + ";*.xyz";
  request.flags = ofn::kSaveFlags;
  const FileDialogResult answer = platform().fileDialog(request);
  if (!answer.accepted) return false;
  if (isXyzFileName(answer.path)) return saveXyz(answer.path, shownFrame);
  // A silent no-op looked like a successful save; tell the user instead.
  const ExportFormat* format = exportFormatForFileName(answer.path);
  if (format == nullptr) {
    platform().messageBox(Message{MessageKind::Ownerless, "Warning !", unknownFileTypeText(answer.path)});
    return false;
  }
  ExportOptions options;
  options.leaveOutHidden = pictureSettings().leaveOutHidden;
  options.picture.shaded = pictureSettings().shaded;
  if (format->raster) {
    PngSizeRequest size = lastPngSize();
    if (!platform().pngSizeDialog(size)) return false;
    lastPngSize() = size;
    options.picture.width = size.width;
    options.picture.height = size.height;
    options.picture.dpi = size.dpi;
    options.picture.transparent = size.transparent;
  }
  // Written off the window's thread; Cancel leaves the file as it was.
  Messages messages;
  bool written = false;
  switch (saveInBackground(answer.path, options, messages, written)) {
    case BackgroundWork::Outcome::Busy: showStatus(kBusyText); break;
    case BackgroundWork::Outcome::Cancelled: showStatus("Saving cancelled: no file was written."); break;
    case BackgroundWork::Outcome::Done: showMessages(messages); break;
  }
  return written;
}
