/*
 * Lays out the six parameter dialogs as constant tables and hands them out by reference. Each
 * dialog is an array of control rows, wrapped by a DialogTemplate that adds the id, caption,
 * placement and size and points at the array through a span. Other code reaches a dialog through
 * its accessor, then walks the rows or asks findControl for one by id. Everything here is fixed at
 * compile time and lasts as long as the program, so there is no set-up call and references and row
 * pointers stay valid.
 */
#include "resources/dialog_templates.h"

namespace dlg {
namespace {

using K = ControlKind;
// Spells out the last, optional field of a row. Rows that leave it out get false from the default
// in ControlTemplate and are visible.
constexpr bool kHidden = true;

// Fields are positional: id, kind, text, x, y, width, height, then hidden. The six radio buttons
// must stay on consecutive rows, because adjacency is what makes them one exclusive group; a
// different control placed between them would split it. Here even the labels have ids of their
// own, so findControl can reach each row.
constexpr ControlTemplate kViewControls[] = {
    {IDC_SELECT_TOP_LABEL, K::Label, "At 1st, select TOP direction.", 7, 7, 84, 8},
    {IDC_TOP_XPLUS, K::RadioButton, "X+ ( right:Z+ )", 20, 25, 57, 10},
    {IDC_TOP_YPLUS, K::RadioButton, "Y+ ( right:X+ )", 20, 39, 57, 10},
    {IDC_TOP_ZPLUS, K::RadioButton, "Z+ ( right:Y+ )", 20, 55, 57, 10},
    {IDC_TOP_XMINUS, K::RadioButton, "X- ( right:Y- )", 85, 25, 57, 10},
    {IDC_TOP_YMINUS, K::RadioButton, "Y- ( right:Z- )", 85, 39, 57, 10},
    {IDC_TOP_ZMINUS, K::RadioButton, "Z- ( right:X- )", 85, 55, 57, 10},
    {IDC_SHOW_AXES, K::CheckBox, "Show axes.( x:Red, y:Green, z:Blue )", 20, 75, 119, 10},
    {IDC_MODIFY_LABEL, K::Label, "2nd, modify parameters.", 154, 7, 70, 8},
    {IDC_THETA_SLIDER_LABEL, K::Label, "See Left <---> Right", 161, 21, 63, 8},
    {IDC_THETA_SLIDER, K::SliderH, "", 166, 31, 58, 15},
    {IDC_PHI_SLIDER, K::SliderV, "", 240, 7, 20, 62},
    {IDC_PHI_TOP_LABEL, K::Label, "Top", 261, 13, 12, 8},
    {IDC_PHI_BOTTOM_LABEL, K::Label, "Bottom", 261, 61, 22, 8},
    {IDC_PHI_LABEL, K::Label, "phi (deg)", 267, 28, 27, 8},
    {IDC_PHI_EDIT, K::Edit, "", 314, 24, 40, 12},
    {IDC_THETA_LABEL, K::Label, "theta (deg)", 267, 44, 33, 8},
    {IDC_THETA_EDIT, K::Edit, "", 314, 42, 40, 12},
    {IDC_EYE_DISTANCE_LABEL, K::Label, "Distance to the center of Atoms", 159, 83, 96, 8},
    {IDC_EYE_DISTANCE_EDIT, K::Edit, "", 284, 81, 70, 12},
    {IDC_ATOM_RADIUS_LABEL, K::Label, "Radius of Atom ( standard ).", 159, 103, 84, 8},
    {IDC_ATOM_RADIUS_EDIT, K::Edit, "", 284, 101, 70, 12},
    {IDC_ZOOM_LABEL, K::Label, "Zoom (%)", 159, 123, 27, 8},
    {IDC_ZOOM_SLIDER, K::SliderH, "", 200, 117, 85, 21},
    {IDC_ZOOM_EDIT, K::Edit, "", 314, 121, 40, 12},
    {IDC_SCREEN_EDGE_LABEL, K::Label, "Edge length of the screen.", 158, 144, 78, 8},
    {IDC_SCREEN_EDGE_EDIT, K::Edit, "", 284, 142, 70, 12},
    {IDC_CENTER_LABEL, K::Label, "If you want, modify Center to view.", 7, 107, 103, 8},
    {IDC_CENTER_X_LABEL, K::Label, "X:", 14, 124, 8, 8},
    {IDC_CENTER_X_EDIT, K::Edit, "", 31, 123, 70, 12},
    {IDC_CENTER_Y_LABEL, K::Label, "Y:", 14, 144, 8, 8},
    {IDC_CENTER_Y_EDIT, K::Edit, "", 31, 143, 70, 12},
    {IDC_CENTER_Z_LABEL, K::Label, "Z:", 14, 164, 8, 8},
    {IDC_CENTER_Z_EDIT, K::Edit, "", 31, 163, 70, 12},
    {IDC_VIEW_REFRESH, K::PushButton, "TR", 118, 123, 10, 15, kHidden},
    {IDOK, K::PushButton, "OK", 118, 149, 10, 15, kHidden},
    {IDC_INITIALIZE, K::PushButton, "Initialize", 158, 169, 85, 15},
    {IDCANCEL, K::PushButton, "Close", 274, 169, 80, 15},
};

// Labels share IDC_STATIC, so they can't be told apart by id; a label that code must change needs
// its own id. The "0" and "255" labels sit over the two ends of the fill sliders (x from 26 to
// 111) and appear only once, above the first.
constexpr ControlTemplate kAtomControls[] = {
    {IDC_SPECIES_LIST, K::ListBox, "", 10, 10, 50, 30},
    {IDOK, K::PushButton, "OK", 70, 20, 20, 14, kHidden},
    {IDCANCEL, K::PushButton, "Close", 100, 20, 50, 15},
    {IDC_SPECIES_SHOWN, K::CheckBox, "Shown", 100, 39, 50, 10},
    {IDC_STATIC, K::Label, "Rudius factor : ", 10, 55, 50, 10},
    {IDC_RADIUS_FACTOR_EDIT, K::Edit, "", 81, 55, 70, 12},
    {IDC_STATIC, K::Label, "Fill color of selected atom.", 10, 80, 100, 10},
    {IDC_STATIC, K::LabelCentred, "0", 26, 94, 15, 8},
    {IDC_STATIC, K::LabelCentred, "255", 94, 94, 15, 8},
    {IDC_STATIC, K::LabelCentred, "R:", 10, 114, 15, 8},
    {IDC_FILL_R_SLIDER, K::SliderH, "", 26, 103, 85, 25},
    {IDC_FILL_R_EDIT, K::Edit, "", 116, 110, 35, 12},
    {IDC_STATIC, K::LabelCentred, "G:", 10, 140, 15, 8},
    {IDC_FILL_G_SLIDER, K::SliderH, "", 26, 129, 85, 25},
    {IDC_FILL_G_EDIT, K::Edit, "", 116, 134, 35, 12},
    {IDC_STATIC, K::LabelCentred, "B:", 10, 164, 15, 8},
    {IDC_FILL_B_SLIDER, K::SliderH, "", 26, 153, 85, 25},
    {IDC_FILL_B_EDIT, K::Edit, "", 116, 160, 35, 12},
    {IDC_STATIC, K::Label, "Line color of selected atom.", 10, 189, 85, 10},
    {IDC_STATIC, K::LabelCentred, "R:", 12, 213, 15, 8},
    {IDC_LINE_R_SLIDER, K::SliderH, "", 26, 203, 85, 25},
    {IDC_LINE_R_EDIT, K::Edit, "", 116, 209, 35, 12},
    {IDC_STATIC, K::LabelCentred, "G:", 12, 239, 15, 8},
    {IDC_LINE_G_SLIDER, K::SliderH, "", 26, 229, 85, 25},
    {IDC_LINE_G_EDIT, K::Edit, "", 116, 233, 35, 12},
    {IDC_STATIC, K::LabelCentred, "B:", 12, 263, 15, 8},
    {IDC_LINE_B_SLIDER, K::SliderH, "", 26, 253, 85, 25},
    {IDC_LINE_B_EDIT, K::Edit, "", 116, 259, 35, 12},
    {IDC_INITIALIZE, K::PushButton, "Initialize", 7, 285, 144, 15},
    {IDC_ELEMENT_COLOURS, K::PushButton, "Colour by element", 7, 304, 144, 15},
};

// Two blocks of R, G, B rows, 25 units apart. The upper sliders are 25 high and touch (20 + 25 =
// 45); the lower ones are 24 high, which leaves a unit between them. The lower block starts at y
// 110 to clear the "Cell edges:" label, which ends at 108.
constexpr ControlTemplate kBackControls[] = {
    {IDC_STATIC, K::LabelCentred, "0", 20, 10, 15, 8},
    {IDC_STATIC, K::LabelCentred, "255", 90, 10, 15, 8},
    {IDC_STATIC, K::LabelCentred, "R:", 5, 30, 15, 8},
    {IDC_BACK_R_SLIDER, K::SliderH, "", 20, 20, 85, 25},
    {IDC_BACK_R_EDIT, K::Edit, "", 110, 25, 35, 12},
    {IDC_STATIC, K::LabelCentred, "G:", 5, 55, 15, 8},
    {IDC_BACK_G_SLIDER, K::SliderH, "", 20, 45, 85, 25},
    {IDC_BACK_G_EDIT, K::Edit, "", 110, 50, 35, 12},
    {IDC_STATIC, K::LabelCentred, "B:", 5, 80, 15, 8},
    {IDC_BACK_B_SLIDER, K::SliderH, "", 20, 70, 85, 25},
    {IDC_BACK_B_EDIT, K::Edit, "", 110, 75, 35, 12},
    {IDC_STATIC, K::Label, "Cell edges:", 5, 100, 60, 8},
    {IDC_STATIC, K::LabelCentred, "R:", 5, 120, 15, 8},
    {IDC_CELL_R_SLIDER, K::SliderH, "", 20, 110, 85, 24},
    {IDC_CELL_R_EDIT, K::Edit, "", 110, 115, 35, 12},
    {IDC_STATIC, K::LabelCentred, "G:", 5, 145, 15, 8},
    {IDC_CELL_G_SLIDER, K::SliderH, "", 20, 135, 85, 24},
    {IDC_CELL_G_EDIT, K::Edit, "", 110, 140, 35, 12},
    {IDC_STATIC, K::LabelCentred, "B:", 5, 170, 15, 8},
    {IDC_CELL_B_SLIDER, K::SliderH, "", 20, 160, 85, 24},
    {IDC_CELL_B_EDIT, K::Edit, "", 110, 165, 35, 12},
    {IDC_INITIALIZE, K::PushButton, "Initialize", 7, 191, 51, 15},
    {IDC_BACK_REFRESH, K::PushButton, "V->D", 62, 191, 10, 15, kHidden},
    {IDOK, K::PushButton, "OK", 77, 191, 10, 15, kHidden},
    {IDCANCEL, K::PushButton, "Close", 95, 191, 50, 15},
};

// The table's text is its header row, split at '|' into four columns: Species, Species, Length, By
// elements. Adding, removing or reordering a part shifts the column numbers for any code that
// fills or reads the cells.
constexpr ControlTemplate kBondsControls[] = {
    {IDC_SHOW_BONDS, K::CheckBox, "Show bonds (B)", 7, 7, 90, 10},
    {IDC_STATIC, K::Label, "Stick radius :", 7, 24, 60, 8},
    {IDC_BOND_RADIUS_EDIT, K::Edit, "", 70, 22, 50, 12},
    {IDC_STATIC, K::Label, "Bond lengths of species pairs (empty: by elements) :", 7, 42, 200, 8},
    {IDC_BOND_LENGTHS, K::Table, "Species|Species|Length|By elements", 7, 54, 200, 110},
    {IDOK, K::PushButton, "OK", 130, 22, 10, 14, kHidden},
    {IDC_INITIALIZE, K::PushButton, "Initialize", 7, 170, 60, 15},
    {IDCANCEL, K::PushButton, "Close", 147, 170, 60, 15},
};

// The promise that Enter applies the numbers rests on the hidden OK row, the dialog's default
// button, so that row must stay although nobody sees it. Unlike the four tables above, this one
// has no Initialize button.
constexpr ControlTemplate kSlabControls[] = {
    {IDC_SLAB_ON, K::CheckBox, "Show only the atoms in the slab", 7, 7, 150, 10},
    {IDC_STATIC, K::Label, "Normal NX, NY, NZ :", 7, 26, 75, 8},
    {IDC_SLAB_NX, K::Edit, "", 85, 24, 38, 12},
    {IDC_SLAB_NY, K::Edit, "", 126, 24, 38, 12},
    {IDC_SLAB_NZ, K::Edit, "", 167, 24, 38, 12},
    {IDC_STATIC, K::Label, "Offset along it :", 7, 44, 75, 8},
    {IDC_SLAB_OFFSET, K::Edit, "", 85, 42, 60, 12},
    {IDC_SLAB_OFFSET_SLIDER, K::SliderH, "", 7, 58, 198, 24},
    {IDC_STATIC, K::Label, "Width :", 7, 90, 75, 8},
    {IDC_SLAB_WIDTH, K::Edit, "", 85, 88, 60, 12},
    {IDC_STATIC, K::Label, "Enter applies the numbers.", 7, 110, 120, 8},
    {IDOK, K::PushButton, "OK", 150, 88, 10, 14, kHidden},
    {IDCANCEL, K::PushButton, "Close", 145, 106, 60, 15},
};

// Rows have no field for list entries, so the combo box and the drop-down list start empty and
// must be filled by whoever builds the dialog. The message label also starts blank; its height of
// 36 leaves room for several lines before the buttons at y 150. The hint about an empty range is
// one sentence over two labels, so reword both together.
constexpr ControlTemplate kColourByControls[] = {
    {IDC_STATIC, K::Label, "Quantity :", 7, 9, 70, 8},
    {IDC_COLOUR_QUANTITY, K::ComboBox, "", 80, 7, 130, 12},
    {IDC_STATIC, K::Label, "(a name of the list, an expression such as vx * 2, or none)", 7, 22, 203, 8},
    {IDC_STATIC, K::Label, "Colour map :", 7, 38, 70, 8},
    {IDC_COLOUR_MAP, K::DropDownList, "", 80, 36, 130, 12},
    {IDC_STATIC, K::Label, "Range from :", 7, 55, 50, 8},
    {IDC_COLOUR_FROM, K::Edit, "", 60, 53, 55, 12},
    {IDC_STATIC, K::Label, "to :", 122, 55, 16, 8},
    {IDC_COLOUR_TO, K::Edit, "", 140, 53, 70, 12},
    {IDC_STATIC, K::Label, "Empty: the range of the frame shown when chosen, kept", 7, 70, 203, 8},
    {IDC_STATIC, K::Label, "for the other frames so that their colours compare.", 7, 79, 203, 8},
    {IDC_COLOUR_LEGEND, K::CheckBox, "Show the legend", 7, 94, 100, 10},
    {IDC_COLOUR_MESSAGE, K::Label, "", 7, 109, 203, 36},
    {IDOK, K::PushButton, "OK", 120, 94, 10, 14, kHidden},
    {IDC_COLOUR_APPLY, K::PushButton, "Apply", 7, 150, 60, 15},
    {IDCANCEL, K::PushButton, "Close", 150, 150, 60, 15},
};

// The span takes its length from the array, so a new row needs no count changed, but the size here
// is set by hand. It leaves 7 units beyond the outermost controls: Close ends at 274 + 80 = 354 of
// 361 across and 169 + 15 = 184 of 191 down. Enlarge it when a row goes past that.
constexpr DialogTemplate kView{IDD_VIEW_PARAMS, "Setting View Parameters. ( globe-like moving )", 5, 500, 361, 191,
                               kViewControls};
constexpr DialogTemplate kAtom{IDD_ATOM_PARAMS, "Setting Atom Parameters", 400, 10, 158, 326, kAtomControls};
constexpr DialogTemplate kBack{IDD_BACK_PARAMS, "Back Ground Color", 400, 400, 151, 213, kBackControls};
constexpr DialogTemplate kBonds{IDD_BONDS, "Bonds", 170, 10, 214, 192, kBondsControls};
// Starts at the same corner as the Colour by dialog, so the two overlap when both are at their
// initial place. The y of 210 clears the Bonds dialog above, which ends at 10 + 192 = 202.
constexpr DialogTemplate kSlab{IDD_SLAB, "Slab", 170, 210, 212, 128, kSlabControls};
constexpr DialogTemplate kColourBy{IDD_COLOUR_BY, "Colour by", 170, 210, 217, 172, kColourByControls};

}  // namespace

// The tables have internal linkage, so these accessors are the way in from other source files.
// Each returns the one shared constant object, not a copy.
const DialogTemplate& viewParamTemplate() { return kView; }
const DialogTemplate& atomParamTemplate() { return kAtom; }
const DialogTemplate& backParamTemplate() { return kBack; }
const DialogTemplate& bondsTemplate() { return kBonds; }
const DialogTemplate& slabTemplate() { return kSlab; }
const DialogTemplate& colourByTemplate() { return kColourBy; }

// Scans the rows in order and returns the first match, so an id should be unique within its
// dialog. IDC_STATIC is not: in the Bonds dialog it yields the "Stick radius :" label, and in the
// view dialog nothing.
const ControlTemplate* findControl(const DialogTemplate& dialog, int id) {
  // Iterating by reference matters: the address returned must be that of the row in the table, not
  // of a loop copy that dies on return.
  for (const ControlTemplate& control : dialog.controls)
    if (control.id == id) return &control;
  // A normal outcome for buttons that only some dialogs have, such as IDC_INITIALIZE in the Slab
  // or Colour by dialog, so callers must check before using the result.
  return nullptr;
}

}  // namespace dlg
