#include "model/shell_hooks.h"

#include <cstdio>

ShellHooks& shellHooks() {
  static ShellHooks hooks;
  return hooks;
}

void sendCommand(int id) {
  if (shellHooks().sendCommand) shellHooks().sendCommand(id);
}

void refreshOpenDialogs() {
  if (shellHooks().refreshOpenDialogs) shellHooks().refreshOpenDialogs();
}

void showMessage(const Message& message) {
  if (shellHooks().showMessage) {
    shellHooks().showMessage(message);
    return;
  }
  // Without a window every box becomes one line; line breaks in the text become blanks.
  std::string line = message.caption + ": " + message.text;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::fputs((line + "\n").c_str(), stderr);
}
