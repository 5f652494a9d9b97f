#pragma once
// The main window: menu bar, toolbar, view and status bar, built from the command
// tables; keeps its client area (below the menu bar) square.

#include <QMainWindow>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CommandDispatcher;
class CZeltoView;
class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QSlider;
class QTimer;
class TrajectorySession;
class QToolBar;
class SelectionBar;
class StatusPanes;
class WorkIndicator;

class CMainFrame final : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame(CommandDispatcher& dispatcher, QPrinter& printer, QWidget* parent = nullptr);
  ~CMainFrame() override;

  /// The view filling the area between the bars.
  CZeltoView* view() const { return view_; }
  /// The toolbar (Part of the tests: its slots and icons).
  QToolBar* toolBar() const { return toolBar_; }
  /// The (first) menu action of id, nullptr when none.
  QAction* commandAction(int id) const;
  /// The toolbar of the frames, with the frame slider.
  QToolBar* frameToolBar() const { return frameToolBar_; }
  QSlider* frameSlider() const { return frameSlider_; }
  /// The selection field's bar, under the toolbars.
  SelectionBar* selectionBar() const { return selectionBar_; }
  /// "Frame i of n" in the status bar, empty when no file of frames is open.
  QString framePositionText() const;
  /// Shows the position of frames in the status bar and on the slider; the slider goes to
  /// frames, and so does the selection field, which Select atoms puts the keyboard into.
  void followFrames(TrajectorySession& frames);

  /// The toolbar button action of id, nullptr when none.
  QAction* toolBarAction(int id) const;

  /// Applies every enable and check rule to the menu items and toolbar buttons.
  void updateCommandUi();

  /// The width and height of the client area, the menu bar excluded.
  QSize clientAreaSize() const;

  /// The text of the status bar's first pane ("Ready" when nothing else is to be said),
  /// whole, however much of it the pane has room to show.
  QString statusText() const;
  /// The message, frame position and key panes of the status bar.
  StatusPanes& statusPanes() const { return *statusPanes_; }

  /// Progress and Cancel of background work in the status bar.
  WorkIndicator* workIndicator() const { return workIndicator_; }

  /// The Recent files submenu of the File menu.
  QMenu* recentFilesMenu() const { return recentMenu_; }

  /// Opens a file dropped onto the window (set by the application).
  std::function<void(const std::string& path)> openDroppedFile;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* newCommandAction(int id, const char* text);
  void buildMenuBar();
  // Buttons for ids, 0 a gap.
  void addCommandButtons(QToolBar* bar, std::span<const int> ids);
  void buildToolBar();
  void buildFrameToolBar();
  void buildSelectionBar();
  void showFramePosition();
  void buildStatusBar();
  void buildAccelerators();
  void keepClientSquare();
  // The frame toolbar beside the main one when both fit the width, else below it.
  void arrangeToolBarRows();
  void fillRecentFilesMenu();

  CommandDispatcher& dispatcher_;
  CZeltoView* view_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QToolBar* frameToolBar_ = nullptr;
  QSlider* frameSlider_ = nullptr;
  SelectionBar* selectionBar_ = nullptr;
  TrajectorySession* frames_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  StatusPanes* statusPanes_ = nullptr;
  WorkIndicator* workIndicator_ = nullptr;
  bool closeWhenIdle_ = false;
  QTimer* idleTimer_ = nullptr;
  std::vector<std::pair<int, QAction*>> actions_;  // menu items first, then buttons
};
