#pragma once
// The toolkit services on Qt 6 Widgets: QFileDialog, QMessageBox, QDesktopServices,
// QClipboard and QSettings (organisation "Pemberlane", application "Zelto").

#include "platform/platform.h"

class QWidget;

class QtPlatform final : public Platform {
 public:
  /// The main window owns file dialogs and application boxes and is re-activated.
  void setMainWindow(QWidget* window) { mainWindow_ = window; }
  /// The view owns the view-owned message boxes.
  void setView(QWidget* view) { view_ = view; }

  FileDialogResult fileDialog(const FileDialogRequest& request) override;
  void messageBox(const Message& message) override;
  void shellOpen(const std::string& path, std::function<void()> onFailure) override;
  bool openClipboard() override;
  bool emptyClipboard() override;
  bool setClipboardData(const std::vector<ClipboardItem>& items) override;
  void closeClipboard() override {}
  std::vector<std::string> recentFiles() override;
  void addRecentFile(const std::string& path) override;
  int previewPages() override;
  void setPreviewPages(int pages) override;
  void activateMainWindow() override;

 private:
  QWidget* mainWindow_ = nullptr;
  QWidget* view_ = nullptr;
};
