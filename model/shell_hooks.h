#pragma once
// Calls from the core into the application shell. The shell installs them at start;
// until then (command line, tests) they fall back to the behaviour noted below.

#include <functional>
#include <string>

/// How a message box is owned and captioned.
enum class MessageKind {
  Ownerless,  ///< owner-less box with its own caption, OK button, no icon
  ViewOwned,  ///< owned by the view, own caption, OK button
  App,        ///< application box: caption "Zelto", OK button, exclamation icon
};

struct Message {
  MessageKind kind = MessageKind::Ownerless;
  std::string caption;  ///< "Warning !", "Warning", "Notice !" ...; "Zelto" for App
  std::string text;
};

struct ShellHooks {
  /// Synchronous command dispatch with the enable test. Default: does nothing.
  std::function<void(int id)> sendCommand;
  /// Closes and reopens every open parameter dialog. Default: does nothing.
  std::function<void()> refreshOpenDialogs;
  /// Shows a modal message box. Default: one line "CAPTION: TEXT" on standard error.
  std::function<void(const Message&)> showMessage;
};

/// The installed hooks (replace members to install).
ShellHooks& shellHooks();

void sendCommand(int id);
void refreshOpenDialogs();
void showMessage(const Message& message);
