#pragma once
// The command dispatch: an id goes, after its enable test, to the first of view,
// document, frame and application that has a handler for it; synchronously.

#include <functional>
#include <map>

#include "resources/command_table.h"

class CommandDispatcher {
 public:
  using Handler = std::function<void()>;

  /// Registers the handler of id for one command object (replaces an earlier one).
  void setHandler(CommandObject object, int id, Handler handler);
  /// Forgets every handler of one object (its window is gone).
  void clearHandlers(CommandObject object);

  /// True when some object has a handler for id.
  bool handles(int id) const;
  /// Handled and allowed by its rule right now.
  bool isEnabled(int id) const;

  /// Runs the command, or drops it silently when disabled or unhandled.
  void send(int id);

  /// Called after every command that ran (the frame refreshes its buttons).
  std::function<void()> afterCommand;

 private:
  static constexpr int kObjects = 4;
  std::map<int, Handler> handlers_[kObjects];
};

/// Closes and reopens each open parameter dialog through the toggle commands:
/// background, then atom, then view, each flag read when its step begins.
void refreshOpenDialogsBySending(const std::function<void(int)>& send);
