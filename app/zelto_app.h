#pragma once
// The application: builds the document, the main window and the view, installs the
// shell hooks (command dispatch, dialog refresh, message boxes) and owns the printer.

#include <memory>
#include <string>
#include <vector>

#include "app/command_dispatcher.h"

class CMainFrame;
class CZeltoDoc;
class CZeltoView;
class Platform;
class QPrinter;
class QtPlatform;

class CZeltoApp {
 public:
  /// With a platform given (tests), it is used instead of the Qt one.
  explicit CZeltoApp(Platform* platformOverride = nullptr);
  /// Closes the window, removes the hooks and the platform.
  ~CZeltoApp();
  CZeltoApp(const CZeltoApp&) = delete;
  CZeltoApp& operator=(const CZeltoApp&) = delete;

  /// Start-up: the window, titled "Zelto" and shown; then a data file named on the
  /// command line (args[0]) is loaded as Open data file loads it. False on failure.
  bool initInstance(const std::vector<std::string>& args);

  /// About box, modal.
  void onAppAbout();
  /// Printer set-up dialog for the printer later prints use.
  void onFilePrintSetup();
  /// Opens entry index (0 = newest) of the recent-file list as Open data file does.
  void openRecentFile(int index);

  CMainFrame* mainFrame() const { return frame_.get(); }
  CZeltoView* view() const;
  CZeltoDoc* document() const { return doc_.get(); }
  CommandDispatcher& dispatcher() { return dispatcher_; }
  QPrinter& printer() { return *printer_; }

 private:
  void installHooks();

  CommandDispatcher dispatcher_;
  std::unique_ptr<QtPlatform> qtPlatform_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<CZeltoDoc> doc_;
  std::unique_ptr<CMainFrame> frame_;
};
