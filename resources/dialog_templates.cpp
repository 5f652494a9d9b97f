#include "resources/dialog_templates.h"

namespace dlg {
namespace {

using K = ControlKind;
constexpr bool kHidden = true;

constexpr ControlTemplate kViewControls[] = {
    {1004, K::Label, "At 1st, select TOP direction.", 7, 7, 84, 8},
    {1001, K::RadioButton, "X+ ( right:Z+ )", 20, 25, 57, 10},
    {1002, K::RadioButton, "Y+ ( right:X+ )", 20, 39, 57, 10},
    {1003, K::RadioButton, "Z+ ( right:Y+ )", 20, 55, 57, 10},
    {1007, K::RadioButton, "X- ( right:Y- )", 85, 25, 57, 10},
    {1008, K::RadioButton, "Y- ( right:Z- )", 85, 39, 57, 10},
    {1009, K::RadioButton, "Z- ( right:X- )", 85, 55, 57, 10},
    {1006, K::CheckBox, "Show axes.( x:Red, y:Green, z:Blue )", 20, 75, 119, 10},
    {1010, K::Label, "2nd, modify parameters.", 154, 7, 70, 8},
    {1011, K::Label, "See Left <---> Right", 161, 21, 63, 8},
    {1022, K::SliderH, "", 166, 31, 58, 15},
    {1037, K::SliderV, "", 240, 7, 20, 62},
    {1013, K::Label, "Top", 261, 13, 12, 8},
    {1015, K::Label, "Bottom", 261, 61, 22, 8},
    {1016, K::Label, "phi (deg)", 267, 28, 27, 8},
    {1024, K::Edit, "", 314, 24, 40, 12},
    {1017, K::Label, "theta (deg)", 267, 44, 33, 8},
    {1025, K::Edit, "", 314, 42, 40, 12},
    {1018, K::Label, "Distance to the center of Atoms", 159, 83, 96, 8},
    {1026, K::Edit, "", 284, 81, 70, 12},
    {1019, K::Label, "Radius of Atom ( standard ).", 159, 103, 84, 8},
    {1027, K::Edit, "", 284, 101, 70, 12},
    {1020, K::Label, "Zoom (%)", 159, 123, 27, 8},
    {1021, K::SliderH, "", 200, 117, 85, 21},
    {1028, K::Edit, "", 314, 121, 40, 12},
    {1036, K::Label, "Edge length of the screen.", 158, 144, 78, 8},
    {1038, K::Edit, "", 284, 142, 70, 12},
    {1023, K::Label, "If you want, modify Center to view.", 7, 107, 103, 8},
    {1031, K::Label, "X:", 14, 124, 8, 8},
    {1032, K::Edit, "", 31, 123, 70, 12},
    {1029, K::Label, "Y:", 14, 144, 8, 8},
    {1033, K::Edit, "", 31, 143, 70, 12},
    {1030, K::Label, "Z:", 14, 164, 8, 8},
    {1034, K::Edit, "", 31, 163, 70, 12},
    {1039, K::PushButton, "TR", 118, 123, 10, 15, kHidden},
    {1, K::PushButton, "OK", 118, 149, 10, 15, kHidden},
    {1035, K::PushButton, "Initialize", 158, 169, 85, 15},
    {2, K::PushButton, "Close", 274, 169, 80, 15},
};

constexpr ControlTemplate kAtomControls[] = {
    {1047, K::ListBox, "", 10, 10, 50, 30},
    {1, K::PushButton, "OK", 70, 20, 20, 14, kHidden},
    {2, K::PushButton, "Close", 100, 20, 50, 15},
    {1061, K::CheckBox, "Shown", 100, 39, 50, 10},
    {IDC_STATIC, K::Label, "Rudius factor : ", 10, 55, 50, 10},
    {1054, K::Edit, "", 81, 55, 70, 12},
    {IDC_STATIC, K::Label, "Fill color of selected atom.", 10, 80, 100, 10},
    {IDC_STATIC, K::LabelCentred, "0", 26, 94, 15, 8},
    {IDC_STATIC, K::LabelCentred, "255", 94, 94, 15, 8},
    {IDC_STATIC, K::LabelCentred, "R:", 10, 114, 15, 8},
    {1058, K::SliderH, "", 26, 103, 85, 25},
    {1055, K::Edit, "", 116, 110, 35, 12},
    {IDC_STATIC, K::LabelCentred, "G:", 10, 140, 15, 8},
    {1059, K::SliderH, "", 26, 129, 85, 25},
    {1056, K::Edit, "", 116, 134, 35, 12},
    {IDC_STATIC, K::LabelCentred, "B:", 10, 164, 15, 8},
    {1060, K::SliderH, "", 26, 153, 85, 25},
    {1057, K::Edit, "", 116, 160, 35, 12},
    {IDC_STATIC, K::Label, "Line color of selected atom.", 10, 189, 85, 10},
    {IDC_STATIC, K::LabelCentred, "R:", 12, 213, 15, 8},
    {1048, K::SliderH, "", 26, 203, 85, 25},
    {1051, K::Edit, "", 116, 209, 35, 12},
    {IDC_STATIC, K::LabelCentred, "G:", 12, 239, 15, 8},
    {1049, K::SliderH, "", 26, 229, 85, 25},
    {1052, K::Edit, "", 116, 233, 35, 12},
    {IDC_STATIC, K::LabelCentred, "B:", 12, 263, 15, 8},
    {1050, K::SliderH, "", 26, 253, 85, 25},
    {1053, K::Edit, "", 116, 259, 35, 12},
    {1035, K::PushButton, "Initialize", 7, 285, 144, 15},
};

constexpr ControlTemplate kBackControls[] = {
    {IDC_STATIC, K::LabelCentred, "0", 20, 10, 15, 8},
    {IDC_STATIC, K::LabelCentred, "255", 90, 10, 15, 8},
    {IDC_STATIC, K::LabelCentred, "R:", 5, 30, 15, 8},
    {1043, K::SliderH, "", 20, 20, 85, 25},
    {1040, K::Edit, "", 110, 25, 35, 12},
    {IDC_STATIC, K::LabelCentred, "G:", 5, 55, 15, 8},
    {1044, K::SliderH, "", 20, 45, 85, 25},
    {1041, K::Edit, "", 110, 50, 35, 12},
    {IDC_STATIC, K::LabelCentred, "B:", 5, 80, 15, 8},
    {1045, K::SliderH, "", 20, 70, 85, 25},
    {1042, K::Edit, "", 110, 75, 35, 12},
    {1035, K::PushButton, "Initialize", 7, 101, 51, 15},
    {1046, K::PushButton, "V->D", 62, 101, 10, 15, kHidden},
    {1, K::PushButton, "OK", 77, 101, 10, 15, kHidden},
    {2, K::PushButton, "Close", 95, 101, 50, 15},
};

constexpr DialogTemplate kView{130, "Setting View Parameters. ( globe-like moving )", 5, 500, 361, 191, kViewControls};
constexpr DialogTemplate kAtom{131, "Setting Atom Parameters", 400, 10, 158, 307, kAtomControls};
constexpr DialogTemplate kBack{132, "Back Ground Color", 400, 400, 151, 123, kBackControls};

}  // namespace

const DialogTemplate& viewParamTemplate() { return kView; }
const DialogTemplate& atomParamTemplate() { return kAtom; }
const DialogTemplate& backParamTemplate() { return kBack; }

const ControlTemplate* findControl(const DialogTemplate& dialog, int id) {
  for (const ControlTemplate& control : dialog.controls)
    if (control.id == id) return &control;
  return nullptr;
}

}  // namespace dlg
