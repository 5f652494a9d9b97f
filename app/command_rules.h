#pragma once
// Enable and check rules of the commands as pure functions of the scene, and the
// two halves of a command prompt.

#include <string>

struct SceneState;

/// True when the command table's rule lets id run (false for ids nobody handles).
bool commandEnabled(int id, const SceneState& s);

/// True when the menu item of id shows a check mark (from the scene and the picture settings).
bool commandChecked(int id, const SceneState& s);

/// The status-bar text of the id's prompt (the part before "\n"), empty when none.
std::string commandStatusText(int id);

/// The tool tip of the id's prompt (the part after "\n"), empty when none.
std::string commandToolTip(int id);
