#pragma once
// The only view: paints the picture, passes the mouse to the turn/zoom handlers and
// handles the view's commands (close, redraw, copy, save as, print, help, dialogs).

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/view_picture.h"
#include "model/frame.h"
#include "model/message.h"
#include "render/atom_picking.h"

class CommandDispatcher;
class QPrinter;

class CZeltoView final : public QWidget {
  Q_OBJECT
 public:
  /// printer is the one the print setup configures; it outlives the view.
  CZeltoView(CommandDispatcher& dispatcher, QPrinter& printer, QWidget* parent = nullptr);
  /// Destroys the parameter dialog windows with the view (their flags stay).
  ~CZeltoView() override;

  /// Close data file: forget atoms and species, close the dialogs, "(No file) - Zelto".
  void onFileClose();
  /// Print: the print dialog, then the one page.
  void onFilePrint();
  /// Print without the dialog, on the current printer.
  void onFilePrintDirect();
  /// Print preview of the one page.
  void onFilePrintPreview();
  /// How to use: the manual beside the program.
  void onHelpHowToUse();
  /// Bonds (B): hides the bonds, or finds and shows them (off the window's thread).
  void toggleBonds();
  /// Finds the bonds again (off the window's thread) when they are shown: their lengths changed.
  void findBondsAgain();

  /// The kept picture (tests: how often it was rendered).
  const ViewPicture& picture() const { return picture_; }
  ViewPicture& picture() { return picture_; }

  /// Puts text into the status bar (empty: "Ready").
  void showStatus(const std::string& text);
  /// What the status bar says now ("" for "Ready").
  const std::string& statusText() const { return status_; }

  /// Save as with a .xyz name: the frame shown as its file holds it (none: from the scene).
  std::function<bool(Frame&, Messages&)> readShownFrame;
  /// Called when Close data file has forgotten the atoms (the document closes its frames).
  std::function<void()> fileClosed;

  /// Another frame of the same file is in the scene: the chosen atoms stay chosen (by
  /// the file's ids, else by number) when the frame has them all, and the status bar
  /// measures them anew.
  void carryChoiceToNextFrame();

  /// The chosen atoms (picking), in the order they were chosen.
  const std::vector<int>& chosenAtoms();

  /// A drag of a scene of at least this many atoms shows a reduced picture while the
  /// mouse moves (tests lower it).
  static inline int reducedDragAtoms = 100'000;
  /// The exact picture follows this long after the last movement of a drag, or at the release.
  static constexpr int kDragSettleMs = 150;

 signals:
  /// The status bar's text changed (empty: "Ready").
  void statusTextChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Finds the bonds off the window's thread and shows them.
  void findAndShowBonds();
  void registerCommands();
  // The atom under a point of the view (logical pixels), -1 for none.
  int atomUnder(QPointF at) const;
  // Rings round the chosen atoms, over the picture, in the window only.
  void paintRings(QPainter& painter);
  void copyStatusText();
  // After a print or an export: the status bar names atoms the picture left out.
  void sayWhatThePictureLeftOut();
  // A drag of a large scene: the reduced pictures start (the geometry held) and end.
  void holdForDrag();
  void endReducedDrag();

  CommandDispatcher& dispatcher_;
  QPrinter& printer_;
  ViewPicture picture_;  // with the discs it drew, far to near (for finding atoms under the pointer)
  std::string status_;
  std::string pictureNotice_;  // what the shown picture leaves out, "" when nothing
  // Picking: the chosen atoms belong to the atoms they were chosen from; a left press
  // that moves before its release is a drag, not a click.
  AtomSelection chosen_;
  std::uint64_t chosenFrom_ = 0;  // SceneState::generation of the atoms chosen from
  QPointF pressedAt_;
  bool pressed_ = false, dragged_ = false;
  QTimer dragSettle_;  // the exact picture once the mouse rests
};

/// Draws the printed page on printer (nothing when it cannot be started).
void printPicture(QPrinter& printer);
