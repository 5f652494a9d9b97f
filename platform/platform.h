#pragma once
// The window-toolkit services the program's own code calls: file dialogs, message
// boxes, shell open, clipboard, settings and window activation. The Qt build
// installs QtPlatform; tests install ScriptedPlatform.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/message.h"
#include "platform/key_locks.h"

/// File-dialog option bits; callers pass 6148 (open) or 6 (save).
namespace ofn {
inline constexpr unsigned OFN_OVERWRITEPROMPT = 2;
inline constexpr unsigned OFN_HIDEREADONLY = 4;
inline constexpr unsigned OFN_PATHMUSTEXIST = 2048;
inline constexpr unsigned OFN_FILEMUSTEXIST = 4096;
inline constexpr unsigned kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
inline constexpr unsigned kSaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
}  // namespace ofn

enum class FileDialogKind { Open, Save };

/// What a modal file dialog is asked to show.
struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  std::string filter;            ///< "Name|pattern|Name|pattern||"
  std::string initialName;       ///< e.g. "*.zlp" or "*.dat;*.xyz;*.xya;*.txt"
  std::string defaultExtension;  ///< empty for none; a leading "*." is ignored
  unsigned flags = 0;            ///< ofn:: bits
};

/// The answer of a file dialog.
struct FileDialogResult {
  bool accepted = false;  ///< false when cancelled
  std::string path;       ///< full path of the chosen file
  std::string extension;  ///< text after the last "." of the file name, empty if none
  int filterIndex = 0;    ///< the filter entry chosen, counted from 0
};

/// What a small modal dialog asking for one whole number shows.
struct IntegerRequest {
  std::string title;
  std::string label;
  int value = 1;
  int minimum = 1, maximum = 1;
};

/// What a small modal dialog asking for one line of text shows.
struct TextRequest {
  std::string title;
  std::string label;
  std::string text;        ///< the line as it starts
  std::size_t cursor = 0;  ///< where the cursor starts, in characters from 0
};

/// What the size dialog of a PNG picture asks for, and answers with.
struct PngSizeRequest {
  int width = 1000, height = 1000;  ///< pixels, 1 .. 32768
  int dpi = 300;                    ///< 1 .. 100000
  bool transparent = false;
};

/// One format of a clipboard entry (several are set at once), made only when a
/// program asks for it, and then once.
struct ClipboardItem {
  std::string mimeType;                 ///< "image/x-emf", "image/svg+xml", "image/png"
  std::function<std::string()> render;  ///< the bytes; empty when they cannot be made
};

class Platform {
 public:
  virtual ~Platform() = default;

  /// Modal open or save dialog owned by the main window.
  virtual FileDialogResult fileDialog(const FileDialogRequest& request) = 0;
  /// Modal dialog for the size of a PNG picture, filled from request; false when cancelled,
  /// else request holds the answer.
  virtual bool pngSizeDialog(PngSizeRequest& request) = 0;
  /// Modal dialog asking for a whole number in request's range; nullopt when cancelled.
  virtual std::optional<int> integerDialog(const IntegerRequest& request) = 0;
  /// Modal dialog asking for one line of text; nullopt when cancelled.
  virtual std::optional<std::string> textDialog(const TextRequest& request) = 0;
  /// Modal message box of the given kind (Ownerless, ViewOwned, App), OK button.
  virtual void messageBox(const Message& message) = 0;
  /// Opens a document in the desktop's viewer for its type. onFailure runs, now or
  /// later, when no viewer could be started or the viewer reported that it failed.
  virtual void shellOpen(const std::string& path, std::function<void()> onFailure) = 0;

  /// Clipboard sequence: open, empty, set, close. Each step may fail like the classic one.
  virtual bool openClipboard() = 0;
  /// Empties the opened clipboard; false on failure.
  virtual bool emptyClipboard() = 0;
  /// Puts all formats on the clipboard as one entry, none of them made yet; false on failure.
  virtual bool setClipboardData(const std::vector<ClipboardItem>& items) = 0;
  /// Closes the clipboard opened by openClipboard.
  virtual void closeClipboard() = 0;

  /// Recent-file list, newest first (at most 10 entries).
  virtual std::vector<std::string> recentFiles() = 0;
  /// Puts a path at the head of the recent-file list.
  virtual void addRecentFile(const std::string& path) = 0;
  /// Number of print-preview pages remembered ("Settings/PreviewPages"), 1 or 2.
  virtual int previewPages() = 0;
  /// Remembers the number of print-preview pages.
  virtual void setPreviewPages(int pages) = 0;

  /// Makes the main window the active window again.
  virtual void activateMainWindow() = 0;

  /// Which lock keys are on; empty where the system does not tell.
  virtual std::optional<KeyLocks> keyLocks() = 0;
};

/// The installed platform (a quiet fallback that cancels every dialog until one is set).
Platform& platform();

/// Installs a platform (not owned); nullptr restores the fallback.
void setPlatform(Platform* p);

/// Splits a "Name|pattern|...||" filter into Qt's "Name (pattern)" entries joined by ";;".
std::string qtFilterFromClassic(const std::string& filter);
