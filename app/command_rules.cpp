/*
 * Answers whether a command is enabled or ticked and which texts it shows, by looking up its id in
 * the command table and evaluating the rule or prompt found there. The rules read the scene passed
 * in, but also the application-wide trajectory status, picture settings and dialog states, so the
 * answer can change while the scene does not. An unknown id gives false or an empty text.
 */
#include "app/command_rules.h"

#include "app/picture_settings.h"
#include "app/trajectory_status.h"
#include "dialogs/dialog_coordinator.h"
#include "model/scene_state.h"
#include "resources/command_table.h"

bool commandEnabled(int id, const SceneState& s) {
  const CommandInfo* info = findCommand(id);
  if (!info) return false;
  switch (info->enable) {
    case EnableRule::Always: return true;
    case EnableRule::AtomsLoaded: return s.lastAtom != -1;
    // Holds even for a shown frame without atoms, where AtomsLoaded fails.
    case EnableRule::FileShown: return s.lastAtom != -1 || trajectoryStatus().fileShown;
    case EnableRule::SpeciesKnown: return s.lastSpecies != -1;
    case EnableRule::TrajectoryOpen: return trajectoryStatus().open;
    case EnableRule::FramesFileShown: return trajectoryStatus().fileShown;
    case EnableRule::CellKnown: return s.cell.has_value();
    case EnableRule::Never: return false;
  }
  return false;
}

bool commandChecked(int id, const SceneState& s) {
  const CommandInfo* info = findCommand(id);
  if (!info) return false;
  switch (info->check) {
    case CheckRule::None: return false;
    case CheckRule::ViewDialogOpen: return s.viewDlgOpen == 1;
    case CheckRule::AtomDialogOpen: return s.atomDlgOpen == 1;
    case CheckRule::BackDialogOpen: return s.backDlgOpen == 1;
    // One of the three closed is enough to clear the tick; the bonds, slab and colour dialogs do
    // not count.
    case CheckRule::AllDialogsOpen: return s.viewDlgOpen == 1 && s.atomDlgOpen == 1 && s.backDlgOpen == 1;
    case CheckRule::LeaveOutHidden: return pictureSettings().leaveOutHidden;
    case CheckRule::ShadingFlat: return !pictureSettings().shaded;
    case CheckRule::ShadingSpheres: return pictureSettings().shaded;
    // The flag can be set while the scene has no cell, so both are tested.
    case CheckRule::ShowCell: return s.cell && s.showCell != 0;
    case CheckRule::ShowBonds: return s.showBonds;
    case CheckRule::BondsDialogOpen: return bondsDialogOpen();
    case CheckRule::SlabDialogOpen: return slabDialogOpen();
    case CheckRule::ColourByDialogOpen: return colourByDialogOpen();
    case CheckRule::Playing: return trajectoryStatus().playing;
  }
  return false;
}

std::string commandStatusText(int id) {
  const CommandInfo* info = findCommand(id);
  if (!info || !info->prompt) return {};
  const std::string prompt = info->prompt;
  // A prompt is status text, line feed, tool tip: "Opens a file\nOpen" gives "Opens a file".
  // Without a line feed find returns npos and substr keeps the whole prompt.
  return prompt.substr(0, prompt.find('\n'));
}

std::string commandToolTip(int id) {
  const CommandInfo* info = findCommand(id);
  if (!info || !info->prompt) return {};
  const std::string prompt = info->prompt;
  const auto lf = prompt.find('\n');
  // Skips the line feed itself; a prompt without one has no tool tip.
  return lf == std::string::npos ? std::string() : prompt.substr(lf + 1);
}
