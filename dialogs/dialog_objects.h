#pragma once
// The one object of each parameter-dialog class, alive for the whole run.

#include "dialogs/atom_param_dlg.h"
#include "dialogs/back_param_dlg.h"
#include "dialogs/bonds_dlg.h"
#include "dialogs/slab_dlg.h"
#include "dialogs/colour_by_dlg.h"
#include "dialogs/view_param_dlg.h"

/// The view parameter dialog object.
CViewParamDlg& viewParamDlg();
/// The atom parameter dialog object.
CAtomParamDlg& atomParamDlg();
/// The background dialog object.
CBackParamDlg& backParamDlg();
/// The Bonds dialog object.
CBondsDlg& bondsDlg();
/// The Slab dialog object.
CSlabDlg& slabDlg();
/// The Colour by dialog object.
CColourByDlg& colourByDlg();
