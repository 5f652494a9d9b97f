#pragma once
// The parameter-dialog templates as plain data: caption, placement and size,
// and every control with its id, kind, text, position and size in dialog units.

#include <span>

#include "resources/dialog_ids.h"

namespace dlg {

/// What kind of window a control is; the builder derives its style from this.
enum class ControlKind {
  Label,         ///< static text, left-aligned
  LabelCentred,  ///< static text, centred
  RadioButton,   ///< auto radio button; consecutive ones form one group, no tab stop
  CheckBox,      ///< auto check box, tab stop
  PushButton,    ///< push button, tab stop while visible
  Edit,          ///< bordered one-line edit, scrolls horizontally, tab stop
  SliderH,       ///< horizontal slider, ticks above the track, tab stop
  SliderV,       ///< vertical slider, lowest value at the top, ticks left, tab stop
  ListBox,       ///< bordered sorted list with a vertical scroll bar, tab stop
  Table,         ///< bordered grid of text cells, its column headers in the text split at '|', tab stop
  ComboBox,      ///< drop-down list whose text may also be typed, tab stop
  DropDownList,  ///< drop-down list to choose from, tab stop
};

/// One control of a template; position and size in dialog units.
struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, width, height;
  bool hidden = false;
};

/// One dialog template; x and y are the placement from the top-left corner of the
/// view's client area, width and height the client size, all in dialog units.
struct DialogTemplate {
  int id;
  const char* caption;
  int x, y, width, height;
  std::span<const ControlTemplate> controls;
};

/// Template 130, "Setting View Parameters. ( globe-like moving )".
const DialogTemplate& viewParamTemplate();
/// Template 131, "Setting Atom Parameters".
const DialogTemplate& atomParamTemplate();
/// Template 132, "Back Ground Color".
const DialogTemplate& backParamTemplate();
/// Template 133, "Bonds".
const DialogTemplate& bondsTemplate();
/// Template 136, "Slab".
const DialogTemplate& slabTemplate();
/// Template 134, "Colour by".
const DialogTemplate& colourByTemplate();

/// The control with this id in a template, or nullptr.
const ControlTemplate* findControl(const DialogTemplate& dialog, int id);

}  // namespace dlg
