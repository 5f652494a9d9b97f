#include "app/command_dispatcher.h"

#include <new>

#include "app/command_rules.h"
#include "dialogs/dialog_coordinator.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"

void CommandDispatcher::setHandler(CommandObject object, int id, Handler handler) {
  handlers_[static_cast<int>(object)][id] = std::move(handler);
}

void CommandDispatcher::clearHandlers(CommandObject object) { handlers_[static_cast<int>(object)].clear(); }

bool CommandDispatcher::handles(int id) const {
  for (const auto& table : handlers_)
    if (table.count(id)) return true;
  return false;
}

bool CommandDispatcher::isEnabled(int id) const { return handles(id) && commandEnabled(id, scene()); }

void CommandDispatcher::send(int id) {
  // Every command but a redraw sees the scene's full geometry, even during a drag.
  if (id != cmd::ID_REDRAW) releaseGeometry();
  if (!isEnabled(id)) return;
  for (const auto& table : handlers_) {
    const auto it = table.find(id);
    if (it == table.end()) continue;
    // A copy: the handler may replace or clear handlers while it runs.
    const Handler handler = it->second;
    // The commands that take much memory (loads, pictures, saves) say so themselves; this
    // is the last word for the others, rather than an end of the program.
    try {
      handler();
    } catch (const std::bad_alloc&) {
      showMessage({MessageKind::Ownerless, "Warning !", "Not enough memory to finish the command."});
    }
    if (afterCommand) afterCommand();
    return;
  }
}

void refreshOpenDialogsBySending(const std::function<void(int)>& send) {
  if (scene().backDlgOpen == 1) {
    send(cmd::ID_OPTION_BACKGROUND_PARAMS);
    send(cmd::ID_OPTION_BACKGROUND_PARAMS);
  }
  if (scene().atomDlgOpen == 1) {
    send(cmd::ID_OPTION_ATOM_PARAMS);
    send(cmd::ID_OPTION_ATOM_PARAMS);
  }
  if (scene().viewDlgOpen == 1) {
    send(cmd::ID_OPTION_VIEW_PARAMS);
    send(cmd::ID_OPTION_VIEW_PARAMS);
  }
  if (bondsDialogOpen()) {
    send(cmd::ID_VIEW_BONDS_DIALOG);
    send(cmd::ID_VIEW_BONDS_DIALOG);
  }
  if (colourByDialogOpen()) {
    send(cmd::ID_VIEW_COLOUR_BY_DIALOG);
    send(cmd::ID_VIEW_COLOUR_BY_DIALOG);
  }
}
