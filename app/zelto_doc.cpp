#include "app/zelto_doc.h"

#include <filesystem>

#include "app/background_load.h"
#include "app/background_work.h"
#include "app/command_dispatcher.h"
#include "app/trajectory_session.h"
#include "dialogs/dialog_coordinator.h"
#include "dialogs/slab_dlg.h"
#include "formats/trajectory.h"
#include "model/commit_frame.h"
#include "model/defaults.h"
#include "model/element_colours.h"
#include "model/fit_all.h"
#include "model/open_data.h"
#include "model/scene_colours.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "paramfile/param_file.h"
#include "platform/platform.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

constexpr const char* kParamFilter = "Zelto Parameter files (*.zlp)|*.zlp||";

FileDialogRequest paramDialog(FileDialogKind kind, const char* title) {
  FileDialogRequest request;
  request.kind = kind;
  request.title = title;
  request.filter = kParamFilter;
  request.initialName = "*.zlp";
  request.defaultExtension = "*.zlp";
  request.flags = kind == FileDialogKind::Open ? ofn::kOpenFlags : ofn::kSaveFlags;
  return request;
}

}  // namespace

std::string absoluteFilePath(const std::string& path) {
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  return failed ? path : absolute.lexically_normal().string();
}

CZeltoDoc::CZeltoDoc(CommandDispatcher& dispatcher, std::function<void(const std::string&)> setTitle)
    : dispatcher_(dispatcher), trajectory_(std::make_unique<TrajectorySession>()), setTitle_(std::move(setTitle)) {
  auto on = [this](int id, std::function<void()> handler) {
    dispatcher_.setHandler(CommandObject::Document, id, std::move(handler));
  };
  on(ID_FILE_OPEN, [this] { onFileOpen(); });
  on(ID_FILE_READ_PARAM, [this] { onReadParam(); });
  on(ID_FILE_WRITE_PARAM, [this] { onWriteParam(); });
  // Save keeps the active parameters, as its prompt promises, instead of writing
  // the empty document over the chosen file.
  on(ID_FILE_SAVE, [this] { onWriteParam(); });
  // The defaults change the scene; the window is redrawn after each, and Init. All
  // rebuilds the open dialogs as well.
  // Init view and Init all are the first-load fit, with its fall-back to Fit all atoms.
  on(ID_OPTION_INIT_VIEW, [] {
    initViewParams();
    showStatus(fitAllWhereAtomsHidden(scene()) ? kFitAllInsteadText : "");
    sendCommand(ID_REDRAW);
  });
  on(ID_OPTION_INIT_ATOM, [] {
    initAtomParams();
    sendCommand(ID_REDRAW);
  });
  on(ID_OPTION_INIT_BACKGROUND, [] {
    initBackground();
    sendCommand(ID_REDRAW);
  });
  // Colour by element changes the species like Init. Atom Parameters does.
  on(ID_OPTION_ELEMENT_COLOURS, [] {
    colourByElement(scene());
    sendCommand(ID_REDRAW);
    refreshOpenDialogs();
  });
  TrajectorySession& frames = *trajectory_;
  on(ID_FRAME_NEXT, [&frames] { frames.next(); });
  on(ID_FRAME_PREVIOUS, [&frames] { frames.previous(); });
  on(ID_FRAME_FIRST, [&frames] { frames.first(); });
  on(ID_FRAME_LAST, [&frames] { frames.last(); });
  on(ID_FRAME_GO_TO, [&frames] { frames.askAndGoTo(); });
  on(ID_FRAME_PLAY, [&frames] { frames.togglePlay(); });
  on(ID_FRAME_RATE, [&frames] { frames.askRate(); });
  // The Slab dialog works on the file of frames: its slab, the box round the frame's atoms.
  slabHooks().shown = [&frames] { return frames.slab(); };
  slabHooks().frameBox = [&frames] { return frames.frameBox(); };
  slabHooks().apply = [&frames](std::optional<Slab> slab) { return frames.setSlab(slab); };
  QObject::connect(&frames, &TrajectorySession::changed, &frames, [] { refreshSlabDialog(); });
  on(ID_OPTION_INIT_ALL, [] {
    initAll();
    showStatus(fitAllWhereAtomsHidden(scene()) ? kFitAllInsteadText : "");
    sendCommand(ID_REDRAW);
    refreshOpenDialogs();
  });
}

CZeltoDoc::~CZeltoDoc() {
  dispatcher_.clearHandlers(CommandObject::Document);
  slabHooks() = SlabHooks{};
}

void CZeltoDoc::onFileOpen() {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.title = "Open a Data File. (Selected File will be never changed.)";
  request.filter = openDialogFilter();
  request.initialName = "*.dat;*.xyz;*.xya;*.txt";
  request.flags = ofn::kOpenFlags;
  const FileDialogResult answer = platform().fileDialog(request);
  if (!answer.accepted) return;
  loadDataFile(answer.path, formatOfOpenDialogEntry(answer.filterIndex));
}

void CZeltoDoc::onFileClosed() { trajectory_->close(); }

void CZeltoDoc::loadDataFile(const std::string& path, std::optional<FormatId> format) {
  // A file whose content fits no format is refused before anything changes.
  Messages refused;
  const std::optional<FormatId> id = format ? format : detectFileFormat(path, refused);
  if (!id) {
    showMessages(refused);
    return;
  }
  if (trajectory_->playing()) trajectory_->togglePlay();  // no frame lands during the load
  if (*id == FormatId::Native)
    loadNativeFile(path);
  else
    loadForeignFile(path, *id);
}

void CZeltoDoc::loadForeignFile(const std::string& path, FormatId format) {
  ForeignFileOpen open = openForeignFileInBackground(path, format);
  if (open.busy || open.cancelled) {
    showStatus(open.busy ? kBusyText : "Opening cancelled: nothing was changed.");
    return;
  }
  if (!open.trajectory) {
    // Refused: one message, and the atoms (and frames) shown before stay.
    showMessages(open.messages);
    return;
  }
  Messages messages = open.messages;
  messages.insert(messages.end(), open.commit.messages.begin(), open.commit.messages.end());
  showMessages(messages);
  trajectory_->start(std::move(open.trajectory));
  showLoadedFile(path, open.commit.outcome == CommitOutcome::Fitted, open.commit.fitAllInstead);
}

void CZeltoDoc::showLoadedFile(const std::string& path, bool fitted, bool fitAllInstead) {
  platform().addRecentFile(absoluteFilePath(path));
  showStatus(fitAllInstead ? kFitAllInsteadText : "");
  // Coloured by the quantity chosen before, over the new file's own range, when it has it.
  if (const std::string notice = colourNewAtoms(scene(), false); !notice.empty()) showStatus(notice);
  refreshColourByDialog();
  // A first load set every parameter: the open dialogs show the new values.
  if (fitted) {
    sendCommand(ID_REDRAW);
    refreshOpenDialogs();
  }
  if (setTitle_) setTitle_(path + "  - Zelto");
  sendCommand(ID_REDRAW);
}

void CZeltoDoc::loadNativeFile(const std::string& path) {
  // Read off the window's thread, which keeps answering; Cancel changes nothing.
  const BackgroundLoad load = openDataFileInBackground(path);
  if (load.busy || load.cancelled) {
    showStatus(load.busy ? kBusyText : "Opening cancelled: nothing was changed.");
    return;
  }
  const OpenDataResult& result = load.opened;
  showMessages(result.messages);
  // Nothing committed: the scene, the title and the frames stay those of before.
  if (!load.committed) return;
  // Its atoms replaced those of a file of frames, which is closed (commitFrame took the cell).
  trajectory_->close();
  if (result.outcome != OpenDataOutcome::Loaded) {
    // Kept, but too few to be fitted (one atom): the title still names the file shown.
    if (setTitle_) setTitle_(path + "  - Zelto");
    sendCommand(ID_REDRAW);
    return;
  }
  showLoadedFile(path, result.fitted, result.fitAllInstead);
}

void CZeltoDoc::onReadParam() {
  const FileDialogResult answer = platform().fileDialog(paramDialog(FileDialogKind::Open, "Read a Parameter File."));
  if (!answer.accepted) return;
  Messages messages;
  if (readParamCommand(answer.path, messages)) {
    sendCommand(ID_REDRAW);
    refreshOpenDialogs();
  }
  showMessages(messages);
}

void CZeltoDoc::onWriteParam() {
  const FileDialogResult answer = platform().fileDialog(paramDialog(FileDialogKind::Save, "Write a Parameter File."));
  if (!answer.accepted) return;
  Messages messages;
  writeParamCommand(answer.path, messages);
  showMessages(messages);
}
