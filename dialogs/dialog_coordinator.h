#pragma once
// Opening, closing and driving the three modeless parameter dialogs. The dialog
// objects live for the whole run; their windows exist only while they are open.

class QWidget;

/// Sets the view widget that owns the dialog windows and whose client area is the
/// origin of their template positions (nullptr: no window can be created).
void setDialogHost(QWidget* view);

/// Opens the view parameter dialog when closed, closes it when open (viewDlgOpen).
void toggleViewDialog();
/// Opens the atom parameter dialog when closed, closes it when open (atomDlgOpen).
void toggleAtomDialog();
/// Opens the background dialog when closed, closes it when open (backDlgOpen).
void toggleBackDialog();

/// Opens the Bonds dialog when closed, closes it when open.
void toggleBondsDialog();
/// True while the Bonds dialog is open.
bool bondsDialogOpen();
/// Shows the scene's bond settings in the Bonds dialog, when it is open.
void refreshBondsDialog();

/// Opens the Slab dialog when closed, closes it when open.
void toggleSlabDialog();
/// True while the Slab dialog is open.
bool slabDialogOpen();
/// Shows in the Slab dialog, when it is open, whether a slab is applied.
void refreshSlabDialog();
/// Opens the Colour by dialog when closed, closes it when open.
void toggleColourByDialog();
/// True while the Colour by dialog is open.
bool colourByDialogOpen();
/// Shows the session's colouring and the frame's names in the Colour by dialog, when open.
void refreshColourByDialog();

/// Opens every closed dialog, or closes all three when all three are open.
void setupAllDialogs();

/// Program end: destroys the dialog windows, leaving the open flags as they are.
void destroyDialogWindows();

/// Delivers a command (IDC_VIEW_REFRESH refreshes, IDOK applies) straight to the open
/// view dialog; does nothing while it is closed.
void sendToViewDialog(int id);

/// Makes the main window the active window again (the toolkit's Activate service).
void activateMainWindow();

/// While one exists, dialogs open without taking the activation (opened by the mouse).
class KeepMainWindowActive {
 public:
  KeepMainWindowActive();
  ~KeepMainWindowActive();
  KeepMainWindowActive(const KeepMainWindowActive&) = delete;
  KeepMainWindowActive& operator=(const KeepMainWindowActive&) = delete;
};
