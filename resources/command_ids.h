#pragma once
// Command ids of the menu, toolbar, accelerators and the program's own code.
// The program's own commands are 32784..32828; the standard ones are 57600 and above.

namespace cmd {
inline constexpr int ID_FILE_READ_PARAM = 32784;
inline constexpr int ID_FILE_WRITE_PARAM = 32785;
inline constexpr int ID_EDIT_SAVE_AS = 32786;
inline constexpr int ID_OPTION_VIEW_PARAMS = 32787;
inline constexpr int ID_HELP_HOW_TO_USE = 32789;
inline constexpr int ID_REDRAW = 32791;
inline constexpr int ID_OPTION_ATOM_PARAMS = 32793;
inline constexpr int ID_OPTION_BACKGROUND_PARAMS = 32794;
inline constexpr int ID_OPTION_INIT_ALL = 32795;
inline constexpr int ID_OPTION_SETUP_ALL = 32797;
inline constexpr int ID_OPTION_INIT_VIEW = 32798;
inline constexpr int ID_OPTION_INIT_ATOM = 32799;
inline constexpr int ID_OPTION_INIT_BACKGROUND = 32800;
// Pictures: element colours, hidden atoms and shading.
inline constexpr int ID_OPTION_ELEMENT_COLOURS = 32811;
inline constexpr int ID_OPTION_LEAVE_OUT_HIDDEN = 32812;
inline constexpr int ID_OPTION_SHADING_FLAT = 32813;
inline constexpr int ID_OPTION_SHADING_SPHERES = 32814;
// Views along the axes, in the order of their keys 1 to 6: +x, -x, +y, -y, +z, -z.
inline constexpr int ID_VIEW_ALONG_FIRST = 32801;
inline constexpr int ID_VIEW_RESET = 32807;
inline constexpr int ID_VIEW_FIT_ALL = 32808;
inline constexpr int ID_EDIT_COPY_STATUS = 32809;
// Frames of a trajectory, the periodic cell and the bonds.
inline constexpr int ID_FRAME_NEXT = 32815;
inline constexpr int ID_FRAME_PREVIOUS = 32816;
inline constexpr int ID_FRAME_FIRST = 32817;
inline constexpr int ID_FRAME_LAST = 32818;
inline constexpr int ID_FRAME_GO_TO = 32819;
inline constexpr int ID_FRAME_PLAY = 32820;
inline constexpr int ID_FRAME_RATE = 32821;
inline constexpr int ID_VIEW_SHOW_CELL = 32822;
inline constexpr int ID_VIEW_SELECT_ATOMS = 32823;
inline constexpr int ID_VIEW_SHOW_BONDS = 32824;
// The Bonds dialog, and finding the bonds again after it changed their lengths.
inline constexpr int ID_VIEW_BONDS_DIALOG = 32826;
inline constexpr int ID_VIEW_FIND_BONDS = 32827;
// The Slab dialog: only the atoms within a slab, in every frame.
inline constexpr int ID_VIEW_SLAB_DIALOG = 32831;
// The Colour by dialog: the atoms coloured by a quantity, with a legend.
inline constexpr int ID_VIEW_COLOUR_BY_DIALOG = 32828;

inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
// Entries of the Recent files submenu, newest first; the first id also marks the
// submenu's place in the File menu.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int kRecentFileEntries = 10;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
}  // namespace cmd
