#pragma once
// A platform for tests: file dialogs answer from a queue, every message box,
// shell open and activation is recorded, and the clipboard steps can be made to fail.

#include <deque>
#include <optional>

#include "platform/platform.h"

class ScriptedPlatform final : public Platform {
 public:
  /// Queues an OK answer with this path for the next file dialog.
  void answerFile(const std::string& path, int filterIndex = 0);
  /// Queues a cancel for the next file dialog (an empty queue also cancels).
  void answerCancel();

  FileDialogResult fileDialog(const FileDialogRequest& request) override;
  /// Records the request and answers pngSizeAnswer (or cancels when it is empty).
  bool pngSizeDialog(PngSizeRequest& request) override;
  /// Records the request and answers from integerAnswers (an empty queue cancels).
  std::optional<int> integerDialog(const IntegerRequest& request) override;
  /// Records the request and answers from textAnswers (an empty queue cancels).
  std::optional<std::string> textDialog(const TextRequest& request) override;
  void messageBox(const Message& message) override { messages.push_back(message); }
  /// Records the path; with shellOpenResult false the failure is reported at once.
  void shellOpen(const std::string& path, std::function<void()> onFailure) override;
  bool openClipboard() override;
  bool emptyClipboard() override;
  bool setClipboardData(const std::vector<ClipboardItem>& items) override;
  void closeClipboard() override;
  std::vector<std::string> recentFiles() override { return recent; }
  void addRecentFile(const std::string& path) override;
  int previewPages() override { return pages; }
  void setPreviewPages(int p) override { pages = p; }
  void activateMainWindow() override { ++activations; }
  std::optional<KeyLocks> keyLocks() override { return locks; }

  /// Looks up the clipboard entry of one format; nullptr when absent.
  const ClipboardItem* clipboardItem(const std::string& mimeType) const;
  /// What a program pasting mimeType gets (made now); empty when absent.
  std::string paste(const std::string& mimeType) const;

  std::deque<FileDialogResult> fileAnswers;
  std::vector<PngSizeRequest> pngSizeRequests;  ///< every size dialog shown, as asked
  std::optional<PngSizeRequest> pngSizeAnswer;  ///< the answer of every size dialog
  std::vector<FileDialogRequest> fileRequests;  ///< every dialog shown, in order
  std::vector<Message> messages;                ///< every message box, in order
  std::deque<int> integerAnswers;
  std::vector<IntegerRequest> integerRequests;
  std::deque<std::string> textAnswers;
  std::vector<TextRequest> textRequests;
  std::vector<std::string> shellOpened;
  bool shellOpenResult = true;

  std::vector<ClipboardItem> clipboard;  ///< what the clipboard holds now
  bool failOpenClipboard = false;
  bool failEmptyClipboard = false;
  bool failSetClipboard = false;
  bool clipboardIsOpen = false;
  int clipboardCloses = 0;

  std::vector<std::string> recent;
  int pages = 1;
  int activations = 0;
  std::optional<KeyLocks> locks;  ///< what keyLocks answers
};
