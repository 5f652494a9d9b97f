#pragma once
// Ids of the parameter-dialog templates and of their controls, shared by the
// templates (resources/dialog_templates.cpp) and the dialog classes that bind them.
// Control ids are local to a dialog window; they never go through sendCommand.

namespace dlg {

/// Id of a control that nothing refers to (labels).
inline constexpr int IDC_STATIC = -1;

// Buttons every dialog has: the hidden default button (Enter) and the close button (Esc).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_INITIALIZE = 1035;
inline constexpr int IDC_ELEMENT_COLOURS = 1061;  // "Colour by element" of the atom dialog

// Template 130, the view dialog.
inline constexpr int IDD_VIEW_PARAMS = 130;
inline constexpr int IDC_TOP_XPLUS = 1001;
inline constexpr int IDC_TOP_YPLUS = 1002;
inline constexpr int IDC_TOP_ZPLUS = 1003;
inline constexpr int IDC_SELECT_TOP_LABEL = 1004;
inline constexpr int IDC_SHOW_AXES = 1006;
inline constexpr int IDC_TOP_XMINUS = 1007;
inline constexpr int IDC_TOP_YMINUS = 1008;
inline constexpr int IDC_TOP_ZMINUS = 1009;
inline constexpr int IDC_MODIFY_LABEL = 1010;
inline constexpr int IDC_THETA_SLIDER_LABEL = 1011;
inline constexpr int IDC_PHI_TOP_LABEL = 1013;
inline constexpr int IDC_PHI_BOTTOM_LABEL = 1015;
inline constexpr int IDC_PHI_LABEL = 1016;
inline constexpr int IDC_THETA_LABEL = 1017;
inline constexpr int IDC_EYE_DISTANCE_LABEL = 1018;
inline constexpr int IDC_ATOM_RADIUS_LABEL = 1019;
inline constexpr int IDC_ZOOM_LABEL = 1020;
inline constexpr int IDC_ZOOM_SLIDER = 1021;
inline constexpr int IDC_THETA_SLIDER = 1022;
inline constexpr int IDC_CENTER_LABEL = 1023;
inline constexpr int IDC_PHI_EDIT = 1024;
inline constexpr int IDC_THETA_EDIT = 1025;
inline constexpr int IDC_EYE_DISTANCE_EDIT = 1026;
inline constexpr int IDC_ATOM_RADIUS_EDIT = 1027;
inline constexpr int IDC_ZOOM_EDIT = 1028;
inline constexpr int IDC_CENTER_Y_LABEL = 1029;
inline constexpr int IDC_CENTER_Z_LABEL = 1030;
inline constexpr int IDC_CENTER_X_LABEL = 1031;
inline constexpr int IDC_CENTER_X_EDIT = 1032;
inline constexpr int IDC_CENTER_Y_EDIT = 1033;
inline constexpr int IDC_CENTER_Z_EDIT = 1034;
inline constexpr int IDC_SCREEN_EDGE_LABEL = 1036;
inline constexpr int IDC_PHI_SLIDER = 1037;
inline constexpr int IDC_SCREEN_EDGE_EDIT = 1038;
inline constexpr int IDC_VIEW_REFRESH = 1039;  ///< hidden "TR" button

// Template 131, the atom (species) dialog.
inline constexpr int IDD_ATOM_PARAMS = 131;
inline constexpr int IDC_SPECIES_LIST = 1047;
inline constexpr int IDC_LINE_R_SLIDER = 1048;
inline constexpr int IDC_LINE_G_SLIDER = 1049;
inline constexpr int IDC_LINE_B_SLIDER = 1050;
inline constexpr int IDC_LINE_R_EDIT = 1051;
inline constexpr int IDC_LINE_G_EDIT = 1052;
inline constexpr int IDC_LINE_B_EDIT = 1053;
inline constexpr int IDC_RADIUS_FACTOR_EDIT = 1054;
inline constexpr int IDC_FILL_R_EDIT = 1055;
inline constexpr int IDC_FILL_G_EDIT = 1056;
inline constexpr int IDC_FILL_B_EDIT = 1057;
inline constexpr int IDC_FILL_R_SLIDER = 1058;
inline constexpr int IDC_FILL_G_SLIDER = 1059;
inline constexpr int IDC_FILL_B_SLIDER = 1060;
inline constexpr int IDC_SPECIES_SHOWN = 1062;  ///< "Shown" check box of the selected species

// Template 132, the background dialog.
inline constexpr int IDD_BACK_PARAMS = 132;
inline constexpr int IDC_BACK_R_EDIT = 1040;
inline constexpr int IDC_BACK_G_EDIT = 1041;
inline constexpr int IDC_BACK_B_EDIT = 1042;
inline constexpr int IDC_BACK_R_SLIDER = 1043;
inline constexpr int IDC_BACK_G_SLIDER = 1044;
inline constexpr int IDC_BACK_B_SLIDER = 1045;
inline constexpr int IDC_BACK_REFRESH = 1046;  ///< hidden "V->D" button
// The colour of the periodic cell's edges (not kept in the parameter file).
inline constexpr int IDC_CELL_R_EDIT = 1063;
inline constexpr int IDC_CELL_G_EDIT = 1064;
inline constexpr int IDC_CELL_B_EDIT = 1065;
inline constexpr int IDC_CELL_R_SLIDER = 1066;
inline constexpr int IDC_CELL_G_SLIDER = 1067;
inline constexpr int IDC_CELL_B_SLIDER = 1068;

// Template 133, the Bonds dialog (its settings are the session's: the parameter file
// does not hold them).
inline constexpr int IDD_BONDS = 133;
inline constexpr int IDC_SHOW_BONDS = 1069;
inline constexpr int IDC_BOND_RADIUS_EDIT = 1070;
inline constexpr int IDC_BOND_LENGTHS = 1071;  ///< the table of species pairs

// Template 136, the Slab dialog (a setting of the session, for every frame of the file).
inline constexpr int IDD_SLAB = 136;
inline constexpr int IDC_SLAB_ON = 1090;
inline constexpr int IDC_SLAB_NX = 1091;
inline constexpr int IDC_SLAB_NY = 1092;
inline constexpr int IDC_SLAB_NZ = 1093;
inline constexpr int IDC_SLAB_OFFSET = 1094;
inline constexpr int IDC_SLAB_OFFSET_SLIDER = 1095;  ///< the offset across the frame's atoms
inline constexpr int IDC_SLAB_WIDTH = 1096;
// Template 134, the Colour by dialog (its settings are the session's).
inline constexpr int IDD_COLOUR_BY = 134;
inline constexpr int IDC_COLOUR_QUANTITY = 1072;  ///< editable: a name or an expression, or "none"
inline constexpr int IDC_COLOUR_MAP = 1073;
inline constexpr int IDC_COLOUR_FROM = 1074;
inline constexpr int IDC_COLOUR_TO = 1075;
inline constexpr int IDC_COLOUR_LEGEND = 1076;
inline constexpr int IDC_COLOUR_APPLY = 1077;
inline constexpr int IDC_COLOUR_MESSAGE = 1078;  ///< what was refused, or the range in use

}  // namespace dlg
