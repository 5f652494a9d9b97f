/*
 * Wires the application together at start-up and takes it apart at the end. The constructor sets
 * the platform and the application's own commands; initInstance then has to run, as the document
 * and window are null until it builds them. Afterwards code calls the global shell hooks, which
 * pass command ids to the dispatcher and status text to the view. Callbacks link view and
 * document, so neither holds the other.
 */
#include "app/zelto_app.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>

#include "app/about_dialog.h"
#include "app/background_work.h"
#include "app/main_frame.h"
#include "app/trajectory_session.h"
#include "app/zelto_doc.h"
#include "app/zelto_view.h"
#include "model/scene_frame.h"
#include "model/scene_state.h"
#include "platform/platform.h"
#include "platform/shell_hooks.h"
#include "platform/qt_platform.h"
#include "resources/command_ids.h"

using namespace cmd;

CZeltoApp::CZeltoApp(Platform* platformOverride) : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // An override is not owned here and has to outlive this object.
  if (platformOverride) {
    setPlatform(platformOverride);
  } else {
    qtPlatform_ = std::make_unique<QtPlatform>();
    setPlatform(qtPlatform_.get());
  }
  dispatcher_.setHandler(CommandObject::App, ID_APP_ABOUT, [this] { onAppAbout(); });
  dispatcher_.setHandler(CommandObject::App, ID_FILE_PRINT_SETUP, [this] { onFilePrintSetup(); });
  dispatcher_.setHandler(CommandObject::App, ID_APP_EXIT, [this] {
    if (frame_) frame_->close();
  });
  // The ids are consecutive: ID_FILE_MRU_FILE1 + 2 opens index 2, the third newest file.
  for (int i = 0; i < kRecentFileEntries; ++i)
    dispatcher_.setHandler(CommandObject::App, ID_FILE_MRU_FILE1 + i, [this, i] { openRecentFile(i); });
}

CZeltoApp::~CZeltoApp() {
  // The frame goes first: its view destroys the dialog windows while hooks still work.
  frame_.reset();
  // Only after the frame, whose view callbacks and frame display use the document's trajectory.
  doc_.reset();
  // The hooks are global and capture this, so they are emptied before the dispatcher goes.
  shellHooks() = ShellHooks{};
  setPlatform(nullptr);
}

CZeltoView* CZeltoApp::view() const { return frame_ ? frame_->view() : nullptr; }

void CZeltoApp::installHooks() {
  ShellHooks& hooks = shellHooks();
  hooks.sendCommand = [this](int id) { dispatcher_.send(id); };
  hooks.refreshOpenDialogs = [this] { refreshOpenDialogsBySending([this](int id) { dispatcher_.send(id); }); };
  hooks.showMessage = [](const Message& message) { platform().messageBox(message); };
  // Without a window the text is dropped, as during teardown, when reset() has already nulled
  // frame_.
  hooks.showStatus = [this](const std::string& text) {
    if (CZeltoView* v = view()) v->showStatus(text);
  };
  hooks.workRunning = [] { return backgroundWork().busy(); };
}

bool CZeltoApp::initInstance(const std::vector<std::string>& args) {
  installHooks();
  doc_ = std::make_unique<CZeltoDoc>(dispatcher_, [this](const std::string& title) {
    if (frame_) frame_->setWindowTitle(QString::fromStdString(title));
  });
  frame_ = std::make_unique<CMainFrame>(dispatcher_, *printer_);
  frame_->openDroppedFile = [this](const std::string& path) { doc_->loadDataFile(path); };
  frame_->view()->fileClosed = [this] { doc_->onFileClosed(); };
  frame_->followFrames(doc_->trajectory());
  QObject::connect(&doc_->trajectory(), &TrajectorySession::frameShown, frame_->view(),
                   &CZeltoView::carryChoiceToNextFrame);
  // The callback goes through doc_ at each call, so it sees whichever file of frames is open then.
  frame_->view()->readShownFrame = [this](Frame& frame, Messages& messages) {
    TrajectorySession& frames = doc_->trajectory();
    if (!frames.isOpen()) {
      frame = frameOfScene(scene());
      return true;
    }
    return frames.readCurrent(frame, messages);
  };
  if (qtPlatform_) {
    qtPlatform_->setMainWindow(frame_.get());
    qtPlatform_->setView(frame_->view());
  }
  // Set before the load below, which puts the file's path in the title.
  frame_->setWindowTitle(QStringLiteral("Zelto"));
  frame_->show();
  // Paints at once, not waiting for the event loop, so the window is drawn before a load begins.
  frame_->repaint();
  // A file named on the command line is atom data: load it as Open data file does
  // after its dialog, instead of showing an empty picture for it.
  // It joins the recent files, by its absolute path, once it is shown.
  if (!args.empty() && !args.front().empty()) doc_->loadDataFile(args.front());
  return true;
}

void CZeltoApp::openRecentFile(int index) {
  // A local list keeps the path valid while loadDataFile, which takes it by reference, adds to the
  // recent files. With three files, index 3 does nothing.
  const std::vector<std::string> files = platform().recentFiles();
  if (doc_ && index >= 0 && index < int(files.size())) doc_->loadDataFile(files[std::size_t(index)]);
}

void CZeltoApp::onAppAbout() {
  CAboutDlg dialog(frame_.get());
  dialog.exec();
}

void CZeltoApp::onFilePrintSetup() {
  if (backgroundWork().busy()) return showStatus(kBusyText);  // the printer is the running work's
  QPageSetupDialog dialog(printer_.get(), frame_.get());
  dialog.exec();
}
