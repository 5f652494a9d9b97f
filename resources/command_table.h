#pragma once
// The commands as data: which object handles each id, its enable and check rule,
// its prompt, and the menu bar, toolbar and accelerator tables that send it.

#include <span>

/// The object that takes a command; the dispatch searches them in this order.
enum class CommandObject { View, Document, Frame, App };

/// When a command may run.
enum class EnableRule {
  Always,           ///< handled and no rule of its own
  AtomsLoaded,      ///< lastAtom != -1
  FileShown,        ///< atoms loaded, or a file of frames shown even when its frame has none
  SpeciesKnown,     ///< lastSpecies != -1
  TrajectoryOpen,   ///< a file of frames is open (trajectoryStatus().open)
  FramesFileShown,  ///< a file read as frames is shown (trajectoryStatus().fileShown)
  CellKnown,        ///< the scene has a periodic cell
  Never,            ///< handled by a default that disables it (next/previous pane)
};

/// When a menu item shows a check mark.
enum class CheckRule {
  None,
  ViewDialogOpen,
  AtomDialogOpen,
  BackDialogOpen,
  AllDialogsOpen,
  LeaveOutHidden,      ///< the picture settings leave hidden atoms out
  ShadingFlat,         ///< flat discs
  ShadingSpheres,      ///< shaded spheres
  ShowCell,            ///< the cell's edges are drawn
  ShowBonds,           ///< the bonds are drawn
  BondsDialogOpen,     ///< the Bonds dialog is open
  SlabDialogOpen,      ///< the Slab dialog is open
  ColourByDialogOpen,  ///< the Colour by dialog is open
  Playing,             ///< the frames are being played
};

/// One handled command.
struct CommandInfo {
  int id;
  CommandObject handler;
  EnableRule enable;
  CheckRule check;
  const char* prompt;  ///< "status text\ntool tip", status text only, or nullptr
};

/// One item of a pull-down menu; id 0 is a separator, ID_FILE_MRU_FILE1 the Recent
/// files submenu, filled from the recent-file list when it opens.
struct MenuItem {
  const char* text;  ///< "&" marks the access key, "\t" precedes the key text
  int id;
};

/// One entry of the menu bar: a pull-down menu, or a command item when id != 0.
struct MenuBarEntry {
  const char* title;
  std::span<const MenuItem> items;
  int id;
};

/// One accelerator: a key sequence in the portable form of the toolkit ("Ctrl+O").
struct Accelerator {
  const char* keys;
  int id;
};

/// Every command that some object handles; ids not listed are handled by nobody.
std::span<const CommandInfo> commandTable();

/// The entry of one id, nullptr when no object handles it.
const CommandInfo* findCommand(int id);

/// The menu bar, left to right.
std::span<const MenuBarEntry> menuBar();

/// Toolbar slots, left to right; 0 is a gap.
std::span<const int> toolbarSlots();

/// Slots of the frames toolbar, left to right; 0 is a gap. The frame slider follows them.
std::span<const int> frameToolbarSlots();

/// Accelerator table 128.
std::span<const Accelerator> accelerators();
