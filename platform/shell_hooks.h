#pragma once
// Calls from the dialogs and the mouse into the application shell. The shell installs
// them at start; until then (tests) they fall back to the behaviour noted below.

#include <functional>
#include <string>

#include "model/message.h"

struct ShellHooks {
  /// Synchronous command dispatch with the enable test. Default: does nothing.
  std::function<void(int id)> sendCommand;
  /// Closes and reopens every open parameter dialog. Default: does nothing.
  std::function<void()> refreshOpenDialogs;
  /// Shows a modal message box. Default: one line "CAPTION: TEXT" on standard error.
  std::function<void(const Message&)> showMessage;
  /// Puts text into the status bar ("" for "Ready"). Default: does nothing.
  std::function<void(const std::string&)> showStatus;
  /// True while work off the window's thread reads the scene's atoms, which the
  /// dialogs then leave as they are. Default: false.
  std::function<bool()> workRunning;
};

/// What is said when a command waits for other work.
inline constexpr const char* kBusyText = "Other work is running: wait for it or cancel it (Esc).";

/// The installed hooks (replace members to install).
ShellHooks& shellHooks();

void sendCommand(int id);
void refreshOpenDialogs();
void showMessage(const Message& message);
/// Each message in order.
void showMessages(const Messages& messages);
void showStatus(const std::string& text);
bool workRunning();
