#include "app/save_as_command.h"

#include "app/background_output.h"
#include "platform/platform.h"
#include "platform/shell_hooks.h"
#include "render/save_as.h"

std::string unknownFileTypeText(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return "Unknown file type: " + name +
         "\nThe picture can be saved as .emf, .eps, .ps or .ngp; nothing was written.";
}

bool saveAsCommand() {
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.title = "Save as a scalable file.( *.emf, *.eps, *.ps)";
  request.filter =
      "PostScript File (*.ps)|*.ps|Encoupseled PostScript File (*.eps)|*.eps|Enhanced Meta File "
      "(*.emf)|*.emf|Ngraph Shell File (*.ngp)|*.ngp||";
  request.initialName = "*.ps;*.eps;*.emf;*.ngp";
  request.flags = ofn::kSaveFlags;
  const FileDialogResult answer = platform().fileDialog(request);
  if (!answer.accepted) return false;
  // A silent no-op looked like a successful save; tell the user instead.
  if (exportKindForFileName(answer.path) == ExportKind::Unknown) {
    platform().messageBox(Message{MessageKind::Ownerless, "Warning !", unknownFileTypeText(answer.path)});
    return false;
  }
  Messages messages;
  bool written = false;
  switch (saveInBackground(answer.path, messages, written)) {
    case BackgroundWork::Outcome::Busy: showStatus(kBusyText); break;
    case BackgroundWork::Outcome::Cancelled: showStatus("Saving cancelled: no file was written."); break;
    case BackgroundWork::Outcome::Done: showMessages(messages); break;
  }
  return written;
}
