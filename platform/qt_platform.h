#pragma once
// The toolkit services on Qt 6 Widgets: QFileDialog, QMessageBox, QDesktopServices,
// QClipboard and QSettings (organisation "Pemberlane", application "Zelto").

#include <QByteArray>
#include <QMimeData>
#include <optional>

#include "platform/platform.h"

class QWidget;

/// Clipboard data whose formats are made only when a program asks for one, each once.
class LazyMimeData final : public QMimeData {
 public:
  explicit LazyMimeData(std::vector<ClipboardItem> items);
  QStringList formats() const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  QByteArray bytesOf(const std::string& mimeType) const;

  std::vector<ClipboardItem> items_;
  mutable std::vector<std::optional<QByteArray>> made_;
};

class QtPlatform final : public Platform {
 public:
  /// The main window owns file dialogs and application boxes and is re-activated.
  void setMainWindow(QWidget* window) { mainWindow_ = window; }
  /// The view owns the view-owned message boxes.
  void setView(QWidget* view) { view_ = view; }

  FileDialogResult fileDialog(const FileDialogRequest& request) override;
  bool pngSizeDialog(PngSizeRequest& request) override;
  std::optional<int> integerDialog(const IntegerRequest& request) override;
  std::optional<std::string> textDialog(const TextRequest& request) override;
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
  std::optional<KeyLocks> keyLocks() override { return readKeyLocks(); }

 private:
  QWidget* mainWindow_ = nullptr;
  QWidget* view_ = nullptr;
};
