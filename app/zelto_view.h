#pragma once
// The only view: paints the picture, passes the mouse to the turn/zoom handlers and
// handles the view's commands (close, redraw, copy, save as, print, help, dialogs).

#include <QWidget>

#include "app/view_picture.h"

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

  /// The kept picture (tests: how often it was rendered).
  const ViewPicture& picture() const { return picture_; }

  /// Puts text into the status bar (empty: "Ready").
  void showStatus(const std::string& text);

 signals:
  /// The status bar's text changed (empty: "Ready").
  void statusTextChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void registerCommands();

  CommandDispatcher& dispatcher_;
  QPrinter& printer_;
  ViewPicture picture_;  // with the discs it drew, far to near (for finding atoms under the pointer)
};

/// Draws the printed page on printer (nothing when it cannot be started).
void printPicture(QPrinter& printer);
