/*
 * Holds the command set as constant tables: one row per command with its handling object, enabling
 * rule, tick rule and prompt, and beside it the menus, toolbars and keys that trigger commands.
 * The tables refer to each other only by command id, so a menu item, a button and a key with the
 * same id share one row. Callers get read-only views of the tables and go from an id to its row
 * with findCommand. A new command needs a row first, then its id wherever it is to be reached.
 */
#include "resources/command_table.h"

#include <algorithm>

#include "resources/command_ids.h"

using namespace cmd;

namespace {

// Short names for the second column of kCommands, the object a command belongs to. They are local
// to this file, like the rule names below.
constexpr CommandObject V = CommandObject::View;
constexpr CommandObject D = CommandObject::Document;
constexpr CommandObject A = CommandObject::App;
// Short names for the third column, when a command is enabled. Rules used in just a row or two,
// such as CellKnown, are spelled out in the row instead.
constexpr EnableRule always = EnableRule::Always;
constexpr EnableRule atoms = EnableRule::AtomsLoaded;
// Kept apart from AtomsLoaded: Copy, Save as, Redraw and Close go by this rule, while the
// parameter dialogs and the views along the axes go by the other.
constexpr EnableRule shown = EnableRule::FileShown;
constexpr EnableRule species = EnableRule::SpeciesKnown;
// For stepping, going to a frame and playing. The frame rate is under Always instead, so it can be
// chosen before a trajectory is open.
constexpr EnableRule frames = EnableRule::TrajectoryOpen;
// For commands that carry no tick. Toggles, the two shadings and the commands opening parameter
// dialogs name a rule of their own.
constexpr CheckRule none = CheckRule::None;

// Each id appears once. A prompt holds a full sentence, a newline and a short label, but code
// reading it must also accept nullptr (Write param) and text without a newline (the recent files,
// Initialize all). The recent files take ten written-out rows, 57616 to 57625, so raising
// kRecentFileEntries means adding rows here too. The views along the axes take 32801 to 32806 in
// the same way; 32807 is already Reset view, which leaves no room for a seventh in that run.
constexpr CommandInfo kCommands[] = {
    {ID_FILE_OPEN, D, always, none, "Open a data file\nOpen data file"},
    {ID_FILE_CLOSE, V, shown, none, "Close the active document\nClose"},
    // Save writes the active parameters, as its prompt says: it is Write param, rule included.
    {ID_FILE_SAVE, D, species, none, "Save the active parameters\nSave param."},
    {ID_FILE_READ_PARAM, D, always, none, "Read parameter file\nRead Param."},
    {ID_FILE_WRITE_PARAM, D, species, none, nullptr},
    {ID_FILE_PRINT, V, always, none, "Print the active document\nPrint"},
    {ID_FILE_PRINT_DIRECT, V, always, none, nullptr},
    {ID_FILE_PRINT_PREVIEW, V, always, none, "Display full pages\nPrint Preview"},
    {ID_FILE_PRINT_SETUP, A, always, none, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_MRU_FILE1 + 0, A, always, none, "Open this document"},
    {ID_FILE_MRU_FILE1 + 1, A, always, none, "Open this document"},
    {ID_FILE_MRU_FILE1 + 2, A, always, none, "Open this document"},
    {ID_FILE_MRU_FILE1 + 3, A, always, none, "Open this document"},
    {ID_FILE_MRU_FILE1 + 4, A, always, none, "Open this document"},
    {ID_FILE_MRU_FILE1 + 5, A, always, none, "Open this document"},
    {ID_FILE_MRU_FILE1 + 6, A, always, none, "Open this document"},
    {ID_FILE_MRU_FILE1 + 7, A, always, none, "Open this document"},
    {ID_FILE_MRU_FILE1 + 8, A, always, none, "Open this document"},
    {ID_FILE_MRU_FILE1 + 9, A, always, none, "Open this document"},
    {ID_APP_EXIT, A, always, none, "Quit the application; prompts to save documents\nExit"},
    {ID_EDIT_COPY, V, shown, none, "Copy the selection and put it on the Clipboard\nCopy image to ClipBoard"},
    {ID_EDIT_SAVE_AS, V, shown, none, "Save the active image in a data file\nSave image as a file"},
    {ID_EDIT_COPY_STATUS, V, always, none,
     "Copy the text of the status bar (atom, distance or angle) to the Clipboard\nCopy status text"},
    {ID_OPTION_VIEW_PARAMS, V, atoms, CheckRule::ViewDialogOpen, "Setup View Parameters.\nSetup View Parameters."},
    {ID_OPTION_ATOM_PARAMS, V, atoms, CheckRule::AtomDialogOpen,
     "Setup Atom Parameters (Size and Color).\nSetup Atom Parameters."},
    {ID_OPTION_BACKGROUND_PARAMS, V, atoms, CheckRule::BackDialogOpen,
     "Setup Background Color.\nSetup Background Color."},
    {ID_OPTION_SETUP_ALL, V, atoms, CheckRule::AllDialogsOpen, nullptr},
    {ID_OPTION_INIT_VIEW, D, atoms, none, nullptr},
    {ID_OPTION_INIT_ATOM, D, atoms, none, nullptr},
    {ID_OPTION_INIT_BACKGROUND, D, atoms, none, nullptr},
    {ID_OPTION_INIT_ALL, D, atoms, none,
     "Initialize Above All Parameters ( i.e. View parameters, Atom parameters, and Background "
     "paramters )."},
    {ID_OPTION_ELEMENT_COLOURS, D, species, none,
     "Colour the species by element and size them by covalent radius.\nColour by element"},
    {ID_OPTION_LEAVE_OUT_HIDDEN, V, always, CheckRule::LeaveOutHidden,
     "Leave atoms hidden behind others out of PostScript, EMF and Ngraph files, print and copies.\n"
     "Leave out hidden atoms"},
    {ID_OPTION_SHADING_FLAT, V, always, CheckRule::ShadingFlat, "Draw the atoms as flat discs.\nShading: flat"},
    {ID_OPTION_SHADING_SPHERES, V, always, CheckRule::ShadingSpheres,
     "Draw the atoms as spheres lit from the upper left.\nShading: spheres"},
    {ID_REDRAW, V, shown, none, "Redaw data with the parameters on view.\nRedraw"},
    {ID_VIEW_ALONG_FIRST + 0, V, atoms, none, "Look along the x axis (x toward you).\nView along +x"},
    {ID_VIEW_ALONG_FIRST + 1, V, atoms, none, "Look along the x axis (x away from you).\nView along -x"},
    {ID_VIEW_ALONG_FIRST + 2, V, atoms, none, "Look along the y axis (y toward you).\nView along +y"},
    {ID_VIEW_ALONG_FIRST + 3, V, atoms, none, "Look along the y axis (y away from you).\nView along -y"},
    {ID_VIEW_ALONG_FIRST + 4, V, atoms, none, "Look along the z axis (z toward you).\nView along +z"},
    {ID_VIEW_ALONG_FIRST + 5, V, atoms, none, "Look along the z axis (z away from you).\nView along -z"},
    {ID_VIEW_RESET, V, atoms, none, "Back to the view fitted when the file was opened.\nReset view"},
    {ID_VIEW_FIT_ALL, V, atoms, none,
     "Centre the atoms and show every one of them whole, keeping the direction of view.\nFit all atoms"},
    {ID_FRAME_NEXT, D, frames, none, "Show the next frame of the file.\nNext frame"},
    {ID_FRAME_PREVIOUS, D, frames, none, "Show the previous frame of the file.\nPrevious frame"},
    {ID_FRAME_FIRST, D, frames, none, "Show the first frame of the file.\nFirst frame"},
    {ID_FRAME_LAST, D, frames, none, "Show the last frame found so far.\nLast frame"},
    {ID_FRAME_GO_TO, D, frames, none, "Show the frame of a number you give.\nGo to frame"},
    {ID_FRAME_PLAY, D, frames, CheckRule::Playing, "Play the frames one after another, or pause.\nPlay/Pause"},
    {ID_FRAME_RATE, D, always, none, "Choose how many frames a second Play shows.\nFrames per second"},
    {ID_VIEW_SHOW_CELL, V, EnableRule::CellKnown, CheckRule::ShowCell,
     "Draw the edges of the periodic cell.\nShow cell"},
    // The window's frame holds the selection field, which the command puts the keyboard into.
    {ID_VIEW_SELECT_ATOMS, CommandObject::Frame, EnableRule::FramesFileShown, none,
     "Type the expression choosing the atoms shown in every frame into the selection field.\nSelect atoms"},
    {ID_VIEW_SLAB_DIALOG, V, EnableRule::FramesFileShown, CheckRule::SlabDialogOpen,
     "Show only the atoms within a slab, in every frame.\nSlab..."},
    {ID_VIEW_SHOW_BONDS, V, atoms, CheckRule::ShowBonds, "Draw the bonds between the atoms.\nBonds"},
    {ID_VIEW_BONDS_DIALOG, V, atoms, CheckRule::BondsDialogOpen,
     "Set the radius of the sticks and the bond lengths of pairs of species.\nBonds..."},
    {ID_VIEW_FIND_BONDS, V, atoms, none, nullptr},
    {ID_VIEW_COLOUR_BY_DIALOG, V, atoms, CheckRule::ColourByDialogOpen,
     "Colour the atoms by a quantity of the file (a column, x, |v| ...) in a colour map, with a legend.\n"
     "Colour by..."},
    {ID_HELP_HOW_TO_USE, V, always, none, "How to use...\nHowToUse"},
    {ID_APP_ABOUT, A, always, none, "Display program information, version number and copyright\nAbout"},
    // The view has no split panes, so its default handler keeps these disabled.
    {ID_NEXT_PANE, V, EnableRule::Never, none, nullptr},
    {ID_PREV_PANE, V, EnableRule::Never, none, nullptr},
};

// A null label with id 0 marks a dividing line. No command has id 0, so it can't be mistaken for
// an item.
constexpr MenuItem kSeparator{nullptr, 0};

// In a label, & precedes the letter that picks the item and the text after the tab is the key
// shown at the right. That text is display only: the binding itself is in kAccelerators, so a
// changed key must be changed in both places. The Recent files item stands for the whole submenu
// and carries just the first of its ten ids. Save param. has no item in these menus; it is reached
// from the toolbar and the keyboard.
constexpr MenuItem kFileMenu[] = {
    {"&Open data file \tCtrl+O", ID_FILE_OPEN},
    {"&Close data file\tCtrl+N", ID_FILE_CLOSE},
    kSeparator,
    {"&Read param...\tCtrl+R", ID_FILE_READ_PARAM},
    {"&Write param...\tCtrl+W", ID_FILE_WRITE_PARAM},
    kSeparator,
    {"&Print...", ID_FILE_PRINT},
    {"Print Pre&view", ID_FILE_PRINT_PREVIEW},
    {"Print &Setup...", ID_FILE_PRINT_SETUP},
    kSeparator,
    {"Recent &files", ID_FILE_MRU_FILE1},
    kSeparator,
    {"E&xit\tCtrl+X", ID_APP_EXIT},
};

// Save as here is ID_EDIT_SAVE_AS, which writes the image; ID_FILE_SAVE is another command, which
// writes the parameters.
constexpr MenuItem kEditMenu[] = {
    {"&Copy to ClipBoard\tCtrl+C", ID_EDIT_COPY},
    {"Copy status &text", ID_EDIT_COPY_STATUS},
    kSeparator,
    {"&Save as ...\tCtrl+S", ID_EDIT_SAVE_AS},
};

// The first four commands open dialogs and are ticked while these are open. The Init. items belong
// to the document instead, as their rows in kCommands say. Fit all atoms is a view command, but
// its item is here and not in the View menu.
constexpr MenuItem kOptionMenu[] = {
    {"&View Parameters", ID_OPTION_VIEW_PARAMS},
    {"&Atom Parameters", ID_OPTION_ATOM_PARAMS},
    {"&Background Parameters", ID_OPTION_BACKGROUND_PARAMS},
    kSeparator,
    {"&Setup Above All Params.", ID_OPTION_SETUP_ALL},
    kSeparator,
    {"&Fit all atoms\tF", ID_VIEW_FIT_ALL},
    kSeparator,
    {"Init. View Parameters.", ID_OPTION_INIT_VIEW},
    {"Init. Atom Parameters.", ID_OPTION_INIT_ATOM},
    {"Init. Background params.", ID_OPTION_INIT_BACKGROUND},
    kSeparator,
    {"&Initialize Above All Params.", ID_OPTION_INIT_ALL},
    kSeparator,
    {"Colour by &element", ID_OPTION_ELEMENT_COLOURS},
    {"Leave out &hidden atoms", ID_OPTION_LEAVE_OUT_HIDDEN},
    {"Shading: &flat", ID_OPTION_SHADING_FLAT},
    {"Shading: s&pheres", ID_OPTION_SHADING_SPHERES},
};

// The offsets 0 to 5 must keep the order +x, -x, +y, -y, +z, -z in the labels, the prompts and the
// keys 1 to 6: offset 3 is -y, id 32804, key 4.
constexpr MenuItem kViewMenu[] = {
    {"Along +&x\t1", ID_VIEW_ALONG_FIRST + 0},
    {"Along -x\t2", ID_VIEW_ALONG_FIRST + 1},
    {"Along +&y\t3", ID_VIEW_ALONG_FIRST + 2},
    {"Along -y\t4", ID_VIEW_ALONG_FIRST + 3},
    {"Along +&z\t5", ID_VIEW_ALONG_FIRST + 4},
    {"Along -z\t6", ID_VIEW_ALONG_FIRST + 5},
    kSeparator,
    {"&Reset view\t0", ID_VIEW_RESET},
    kSeparator,
    {"Show &cell", ID_VIEW_SHOW_CELL},
    {"&Select atoms\tCtrl+F", ID_VIEW_SELECT_ATOMS},
    {"S&lab...", ID_VIEW_SLAB_DIALOG},
    {"&Bonds\tB", ID_VIEW_SHOW_BONDS},
    {"Bo&nds...", ID_VIEW_BONDS_DIALOG},
    {"C&olour by...", ID_VIEW_COLOUR_BY_DIALOG},
};

// Key names here are free text and may differ from those in kAccelerators: the item shows PgDn,
// while the accelerator is called PgDown.
constexpr MenuItem kFrameMenu[] = {
    {"&Next frame\tPgDn", ID_FRAME_NEXT},        {"&Previous frame\tPgUp", ID_FRAME_PREVIOUS},
    {"&First frame\tHome", ID_FRAME_FIRST},      {"&Last frame\tEnd", ID_FRAME_LAST},
    {"&Go to frame...\tCtrl+G", ID_FRAME_GO_TO}, kSeparator,
    {"P&lay/Pause\tSpace", ID_FRAME_PLAY},       {"Frames per &second...", ID_FRAME_RATE},
};

constexpr MenuItem kHelpMenu[] = {
    {"How to use...", ID_HELP_HOW_TO_USE},
    kSeparator,
    {"&About Zelto...", ID_APP_ABOUT},
};

// An entry has either a list of items and id 0, or an empty list and a command of its own. Redraw
// is the one of the second kind: it acts from the bar without opening a menu. Code walking the bar
// must handle both.
constexpr MenuBarEntry kMenuBar[] = {
    {"&File", kFileMenu, 0},   {"&Edit", kEditMenu, 0},    {"&Option", kOptionMenu, 0}, {"&View", kViewMenu, 0},
    {"Fr&ame", kFrameMenu, 0}, {"&Redraw", {}, ID_REDRAW}, {"&Help", kHelpMenu, 0},
};

// Slots from left to right, where 0 is a gap between groups: 13 slots, of which 10 are buttons.
// The ids must have rows in kCommands to have a rule and a prompt.
constexpr int kToolbar[] = {
    ID_FILE_OPEN, ID_FILE_READ_PARAM, ID_FILE_SAVE,  0, ID_EDIT_COPY,       ID_EDIT_SAVE_AS, 0,
    ID_REDRAW,    ID_VIEW_FIT_ALL,    ID_FILE_PRINT, 0, ID_HELP_HOW_TO_USE, ID_APP_ABOUT,
};

// Laid out the same way, with the frame buttons in the order of a player's keys and the cell
// toggle after the gap.
constexpr int kFrameToolbar[] = {
    ID_FRAME_FIRST, ID_FRAME_PREVIOUS, ID_FRAME_PLAY, ID_FRAME_NEXT, ID_FRAME_LAST, 0, ID_VIEW_SHOW_CELL,
};

// The File menu shows Ctrl+N, Ctrl+R and Ctrl+W at its items, so they do what the items
// do. Ctrl+X stays bound to nothing: a cut key that quits would surprise.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+N", ID_FILE_CLOSE},
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+R", ID_FILE_READ_PARAM},
    {"Ctrl+W", ID_FILE_WRITE_PARAM},
    {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+Ins", ID_EDIT_COPY},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
    {"1", ID_VIEW_ALONG_FIRST + 0},
    {"2", ID_VIEW_ALONG_FIRST + 1},
    {"3", ID_VIEW_ALONG_FIRST + 2},
    {"4", ID_VIEW_ALONG_FIRST + 3},
    {"5", ID_VIEW_ALONG_FIRST + 4},
    {"6", ID_VIEW_ALONG_FIRST + 5},
    {"0", ID_VIEW_RESET},
    {"F", ID_VIEW_FIT_ALL},
    {"B", ID_VIEW_SHOW_BONDS},
    {"PgDown", ID_FRAME_NEXT},
    {"PgUp", ID_FRAME_PREVIOUS},
    {"Home", ID_FRAME_FIRST},
    {"End", ID_FRAME_LAST},
    {"Ctrl+G", ID_FRAME_GO_TO},
    {"Ctrl+F", ID_VIEW_SELECT_ATOMS},
    {"Space", ID_FRAME_PLAY},
};

}  // namespace

// The view covers a constant array that lasts as long as the program, and its length follows from
// the rows, so no count needs updating.
std::span<const CommandInfo> commandTable() { return kCommands; }

// Gives the row of an id, or nullptr when there is none, so callers must test the result. Undo,
// Cut and Paste have keys but no row, and 0 from a separator or a gap finds nothing either. The
// pointer stays valid for the whole run.
const CommandInfo* findCommand(int id) {
  // A linear search from the top: the rows may stand in any order, but a second row with the same
  // id would never be found.
  const auto it =
      std::find_if(std::begin(kCommands), std::end(kCommands), [id](const CommandInfo& c) { return c.id == id; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

// The item lists inside the entries are views too, into the menu arrays above.
std::span<const MenuBarEntry> menuBar() { return kMenuBar; }
std::span<const int> toolbarSlots() { return kToolbar; }
std::span<const int> frameToolbarSlots() { return kFrameToolbar; }
// Several keys may lead to one command, as Ctrl+C and Ctrl+Ins both copy. A key being listed
// doesn't mean its command is enabled: F6 and Shift+F6 lead to the pane commands, whose rule is
// Never.
std::span<const Accelerator> accelerators() { return kAccelerators; }
