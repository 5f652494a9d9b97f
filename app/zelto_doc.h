#pragma once
// The document: the data-file and parameter-file commands and the initialise commands.
// It stores nothing of its own; everything lives in the scene.

#include <functional>
#include <string>

class CommandDispatcher;

class CZeltoDoc {
 public:
  /// setTitle changes the main window's title.
  CZeltoDoc(CommandDispatcher& dispatcher, std::function<void(const std::string&)> setTitle);
  ~CZeltoDoc();
  CZeltoDoc(const CZeltoDoc&) = delete;
  CZeltoDoc& operator=(const CZeltoDoc&) = delete;

  /// Open data file: the dialog, then loadDataFile.
  void onFileOpen();
  /// Loads an atom file as Open data file does after its dialog (also the command line).
  void loadDataFile(const std::string& path);
  /// Read param: the dialog, then the reader.
  void onReadParam();
  /// Write param (also Save): the dialog, then the writer.
  void onWriteParam();

 private:
  CommandDispatcher& dispatcher_;
  std::function<void(const std::string&)> setTitle_;
};
