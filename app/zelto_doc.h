#pragma once
// The document: the data-file and parameter-file commands and the initialise commands.
// It stores nothing of its own; everything lives in the scene.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "formats/format_registry.h"

class CommandDispatcher;
class TrajectorySession;

/// path as it reads from any folder (recent files): absolute, without "." and "..".
std::string absoluteFilePath(const std::string& path);

class CZeltoDoc {
 public:
  /// setTitle changes the main window's title.
  CZeltoDoc(CommandDispatcher& dispatcher, std::function<void(const std::string&)> setTitle);
  ~CZeltoDoc();
  CZeltoDoc(const CZeltoDoc&) = delete;
  CZeltoDoc& operator=(const CZeltoDoc&) = delete;

  /// Open data file: the dialog, then loadDataFile.
  void onFileOpen();
  /// Loads an atom file as Open data file does after its dialog (also the command line,
  /// recent files and drop). The format is format when given, else detected.
  void loadDataFile(const std::string& path, std::optional<FormatId> format = std::nullopt);
  /// The open file of frames (none open when the file shown has one frame of its own).
  TrajectorySession& trajectory() { return *trajectory_; }
  /// The data file was closed: the frames go with it.
  void onFileClosed();
  /// Read param: the dialog, then the reader.
  void onReadParam();
  /// Write param (also Save): the dialog, then the writer.
  void onWriteParam();

 private:
  void loadNativeFile(const std::string& path);
  void loadForeignFile(const std::string& path, FormatId format);
  // After a file was loaded: recent files, redraw, dialogs, title.
  void showLoadedFile(const std::string& path, bool fitted, bool fitAllInstead);

  CommandDispatcher& dispatcher_;
  std::unique_ptr<TrajectorySession> trajectory_;
  std::function<void(const std::string&)> setTitle_;
};
