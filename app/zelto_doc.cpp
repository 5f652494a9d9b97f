#include "app/zelto_doc.h"

#include "app/command_dispatcher.h"
#include "model/defaults.h"
#include "model/element_colours.h"
#include "model/fit_all.h"
#include "model/open_data.h"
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

CZeltoDoc::CZeltoDoc(CommandDispatcher& dispatcher, std::function<void(const std::string&)> setTitle)
    : dispatcher_(dispatcher), setTitle_(std::move(setTitle)) {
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
  on(ID_OPTION_INIT_ALL, [] {
    initAll();
    showStatus(fitAllWhereAtomsHidden(scene()) ? kFitAllInsteadText : "");
    sendCommand(ID_REDRAW);
    refreshOpenDialogs();
  });
}

CZeltoDoc::~CZeltoDoc() { dispatcher_.clearHandlers(CommandObject::Document); }

void CZeltoDoc::onFileOpen() {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.title = "Open a Data File. (Selected File will be never changed.)";
  request.filter = "Data Files (*.dat;*.xyz;*.xya;*.txt)|*.dat; *.xyz; *.xya; *.txt|All Files (*.*)|*.*||";
  request.initialName = "*.dat;*.xyz;*.xya;*.txt";
  request.flags = ofn::kOpenFlags;
  const FileDialogResult answer = platform().fileDialog(request);
  if (!answer.accepted) return;
  loadDataFile(answer.path);
}

void CZeltoDoc::loadDataFile(const std::string& path) {
  const OpenDataResult result = openDataFile(path);
  showMessages(result.messages);
  if (result.outcome != OpenDataOutcome::Loaded) return;
  platform().addRecentFile(path);
  showStatus(result.fitAllInstead ? kFitAllInsteadText : "");
  // A first load set every parameter: the open dialogs show the new values.
  if (result.fitted) {
    sendCommand(ID_REDRAW);
    refreshOpenDialogs();
  }
  if (setTitle_) setTitle_(path + "  - Zelto");
  sendCommand(ID_REDRAW);
}

void CZeltoDoc::onReadParam() {
  const FileDialogResult answer =
      platform().fileDialog(paramDialog(FileDialogKind::Open, "Read a Parameter File."));
  if (!answer.accepted) return;
  Messages messages;
  if (readParamCommand(answer.path, messages)) {
    sendCommand(ID_REDRAW);
    refreshOpenDialogs();
  }
  showMessages(messages);
}

void CZeltoDoc::onWriteParam() {
  const FileDialogResult answer =
      platform().fileDialog(paramDialog(FileDialogKind::Save, "Write a Parameter File."));
  if (!answer.accepted) return;
  Messages messages;
  writeParamCommand(answer.path, messages);
  showMessages(messages);
}
