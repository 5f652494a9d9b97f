/*
 * Forwards calls to the hooks in one shared object, testing each for emptiness first because
 * calling an empty std::function throws.
 */
#include "platform/shell_hooks.h"

#include <cstdio>

ShellHooks& shellHooks() {
  // Built on first use, so hooks can be installed even during static initialisation.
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
  std::fputs((messageLine(message) + "\n").c_str(), stderr);
}

void showStatus(const std::string& text) {
  if (shellHooks().showStatus) shellHooks().showStatus(text);
}

bool workRunning() { return shellHooks().workRunning && shellHooks().workRunning(); }

void showMessages(const Messages& messages) {
  for (const Message& message : messages) showMessage(message);
}
