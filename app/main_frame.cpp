#include "app/main_frame.h"

#include <algorithm>
#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/command_dispatcher.h"
#include "app/command_rules.h"
#include "app/selection_bar.h"
#include "app/status_panes.h"
#include "app/background_work.h"
#include "app/toolbar_icons.h"
#include "app/trajectory_session.h"
#include "app/work_indicator.h"
#include "app/zelto_view.h"
#include "model/scene_state.h"
#include "platform/platform.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"

namespace {

// The toolbar follows the rules while the program idles; a short period feels immediate.
constexpr int kIdleUpdateMs = 150;

}  // namespace

CMainFrame::CMainFrame(CommandDispatcher& dispatcher, QPrinter& printer, QWidget* parent)
    : QMainWindow(parent), dispatcher_(dispatcher) {
  // Caption, system menu, minimize and close, but no maximize: the square rule and a
  // maximized window would fight.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowIcon(applicationIcon());
  setWindowTitle(QStringLiteral("Zelto"));
  setAcceptDrops(true);

  view_ = new CZeltoView(dispatcher_, printer, this);
  setCentralWidget(view_);
  buildMenuBar();
  buildToolBar();
  buildFrameToolBar();
  buildSelectionBar();
  buildStatusBar();
  buildAccelerators();

  idleTimer_ = new QTimer(this);
  connect(idleTimer_, &QTimer::timeout, this, &CMainFrame::updateCommandUi);
  idleTimer_->start(kIdleUpdateMs);
  dispatcher_.afterCommand = [this] { updateCommandUi(); };
  updateCommandUi();
  view_->setFocus();

  // A square client area of three quarters of the smaller screen side to start with.
  int side = 600;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize available = screen->availableSize();
    side = std::max(200, std::min(available.width(), available.height()) * 3 / 4);
  }
  resize(side, side + menuBar()->sizeHint().height());
}

CMainFrame::~CMainFrame() {
  dispatcher_.afterCommand = nullptr;
  dispatcher_.clearHandlers(CommandObject::Frame);
}

QAction* CMainFrame::commandAction(int id) const {
  for (const auto& [actionId, action] : actions_)
    if (actionId == id) return action;
  return nullptr;
}

QAction* CMainFrame::toolBarAction(int id) const {
  for (const auto& [actionId, action] : actions_)
    if (actionId == id && !action->icon().isNull()) return action;
  return nullptr;
}

QAction* CMainFrame::newCommandAction(int id, const char* text) {
  auto* action = new QAction(QString::fromUtf8(text), this);
  const CommandInfo* info = findCommand(id);
  if (info && info->check != CheckRule::None) action->setCheckable(true);
  // A command without a prompt leaves the status pane blank (not "Ready") while pointed at.
  const std::string status = commandStatusText(id);
  action->setStatusTip(status.empty() ? QStringLiteral(" ") : QString::fromStdString(status));
  const std::string tip = commandToolTip(id);
  if (!tip.empty()) action->setToolTip(QString::fromStdString(tip));
  connect(action, &QAction::triggered, this, [this, id] {
    dispatcher_.send(id);
    updateCommandUi();
  });
  actions_.emplace_back(id, action);
  return action;
}

void CMainFrame::buildMenuBar() {
  QMenuBar* bar = menuBar();
  for (const MenuBarEntry& entry : ::menuBar()) {
    if (entry.id != 0) {  // a command on the bar itself ("&Redraw")
      bar->addAction(newCommandAction(entry.id, entry.title));
      continue;
    }
    QMenu* menu = bar->addMenu(QString::fromUtf8(entry.title));
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandUi);
    for (const MenuItem& item : entry.items) {
      if (item.id == 0) {
        menu->addSeparator();
      } else if (item.id == cmd::ID_FILE_MRU_FILE1) {
        recentMenu_ = menu->addMenu(QString::fromUtf8(item.text));
        connect(recentMenu_, &QMenu::aboutToShow, this, &CMainFrame::fillRecentFilesMenu);
        fillRecentFilesMenu();
      } else {
        menu->addAction(newCommandAction(item.id, item.text));  // the "\t" part shows as key text
      }
    }
  }
}

void CMainFrame::fillRecentFilesMenu() {
  recentMenu_->clear();
  const std::vector<std::string> files = platform().recentFiles();
  for (int i = 0; i < int(files.size()) && i < cmd::kRecentFileEntries; ++i) {
    QString path = QString::fromStdString(files[std::size_t(i)]);
    path.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
    action->setStatusTip(QString::fromStdString(commandStatusText(cmd::ID_FILE_MRU_FILE1 + i)));
    const int id = cmd::ID_FILE_MRU_FILE1 + i;
    connect(action, &QAction::triggered, this, [this, id] {
      dispatcher_.send(id);
      updateCommandUi();
    });
  }
  if (recentMenu_->isEmpty()) recentMenu_->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void CMainFrame::addCommandButtons(QToolBar* bar, std::span<const int> ids) {
  for (int id : ids) {
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    // Buttons have actions of their own: a menu item sharing one would show the icon
    // (on the menu bar, "&Redraw" would turn into a picture).
    QAction* action = newCommandAction(id, commandToolTip(id).c_str());
    action->setIcon(toolbarIcon(id));
    bar->addAction(action);
  }
}

void CMainFrame::buildToolBar() {
  toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
  toolBar_->setObjectName(QStringLiteral("toolbar128"));
  toolBar_->setIconSize(QSize(16, 15));
  toolBar_->setMovable(true);
  toolBar_->setFloatable(true);
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  addCommandButtons(toolBar_, toolbarSlots());
  addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::buildFrameToolBar() {
  frameToolBar_ = new QToolBar(QStringLiteral("Frames"), this);
  frameToolBar_->setObjectName(QStringLiteral("frameToolbar"));
  frameToolBar_->setIconSize(QSize(16, 15));
  addCommandButtons(frameToolBar_, frameToolbarSlots());
  frameSlider_ = new QSlider(Qt::Horizontal, frameToolBar_);
  frameSlider_->setToolTip(QStringLiteral("Frame"));
  // Narrow enough that both toolbars share one row in a window of 576 pixels (a 768-pixel
  // high screen); the slider grows where the row has room.
  frameSlider_->setMinimumWidth(80);
  frameSlider_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  frameSlider_->setEnabled(false);
  // The slider follows the step buttons, before the gap and Show cell.
  const std::span<const int> ids = frameToolbarSlots();
  const auto gap = std::find(ids.begin(), ids.end(), 0) - ids.begin();
  frameToolBar_->insertWidget(frameToolBar_->actions().value(static_cast<qsizetype>(gap)), frameSlider_);
  addToolBar(Qt::TopToolBarArea, frameToolBar_);
}

void CMainFrame::buildSelectionBar() {
  selectionBar_ = new SelectionBar(this);
  // A row of its own: the field is as wide as the window, however narrow that is.
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, selectionBar_);
  connect(selectionBar_, &SelectionBar::done, this, [this] { view_->setFocus(); });
}

void CMainFrame::followFrames(TrajectorySession& frames) {
  frames_ = &frames;
  selectionBar_->follow(frames);
  dispatcher_.setHandler(CommandObject::Frame, cmd::ID_VIEW_SELECT_ATOMS, [this] { selectionBar_->focusField(); });
  connect(&frames, &TrajectorySession::changed, this, &CMainFrame::showFramePosition);
  // Dragging reads the frames passed over; a frame that cannot be read leaves the slider
  // where the frame shown is.
  connect(frameSlider_, &QSlider::valueChanged, this, [this](int value) {
    if (frames_ && value >= 0 && static_cast<std::size_t>(value) != frames_->current())
      frames_->goTo(std::size_t(value));
    showFramePosition();
  });
  showFramePosition();
}

void CMainFrame::showFramePosition() {
  const bool open = frames_ && frames_->hasFrames();
  statusPanes_->setFramePosition(open ? QString::fromStdString(frames_->positionText()) : QString());
  const QSignalBlocker quiet(frameSlider_);
  frameSlider_->setEnabled(open && frames_->frameCount() > 1);
  frameSlider_->setRange(0, open ? std::max(0, int(frames_->frameCount()) - 1) : 0);
  frameSlider_->setValue(open ? int(frames_->current()) : 0);
  updateCommandUi();
}

QString CMainFrame::framePositionText() const { return statusPanes_->framePosition(); }

void CMainFrame::buildStatusBar() {
  QStatusBar* bar = statusBar();
  // Status tips replace the normal panes while shown; the message returns when they clear.
  workIndicator_ = new WorkIndicator(bar);
  statusPanes_ = new StatusPanes(*bar, *workIndicator_);
  connect(view_, &CZeltoView::statusTextChanged, statusPanes_,
          [this](const QString& text) { statusPanes_->setMessage(text); });
}

void CMainFrame::buildAccelerators() {
  // Keys are separate from the menu items: their texts do not all match the keys.
  for (const Accelerator& accelerator : accelerators()) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(QString::fromUtf8(accelerator.keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    const int id = accelerator.id;
    connect(action, &QAction::triggered, this, [this, id] {
      dispatcher_.send(id);
      updateCommandUi();
    });
    addAction(action);
  }
}

void CMainFrame::updateCommandUi() {
  const SceneState& s = scene();
  for (const auto& [id, action] : actions_) {
    action->setEnabled(dispatcher_.isEnabled(id));
    if (action->isCheckable()) action->setChecked(commandChecked(id, s));
  }
  selectionBar_->setFieldEnabled(dispatcher_.isEnabled(cmd::ID_VIEW_SELECT_ATOMS));
  statusPanes_->showKeyLocks(platform().keyLocks());
}

QString CMainFrame::statusText() const { return statusPanes_->message(); }

QSize CMainFrame::clientAreaSize() const {
  const int menuHeight = menuWidget() && !menuWidget()->isHidden() ? menuWidget()->geometry().bottom() + 1 : 0;
  return QSize(width(), height() - menuHeight);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  keepClientSquare();
  arrangeToolBarRows();
}

void CMainFrame::arrangeToolBarRows() {
  // Side by side when both fit the window's width, else the frame toolbar on a row of its
  // own: every button stays in reach however narrow the square window is. Only while both
  // are docked at the same horizontal edge, as they start; the user's own docking stays.
  const Qt::ToolBarArea area = toolBarArea(toolBar_);
  const bool sameRowPossible = (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea) &&
                               toolBarArea(frameToolBar_) == area && !toolBar_->isFloating() &&
                               !frameToolBar_->isFloating();
  if (!sameRowPossible) return;
  const int fromEdges = 4;  // the layout's margins around the row
  const bool fits = toolBar_->sizeHint().width() + frameToolBar_->sizeHint().width() + fromEdges <= width();
  if (fits == !toolBarBreak(frameToolBar_)) return;
  if (fits)
    removeToolBarBreak(frameToolBar_);
  else
    insertToolBarBreak(frameToolBar_);
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The menu bar gets its real height only with the first layout after showing.
  keepClientSquare();
  arrangeToolBarRows();
  QTimer::singleShot(0, this, &CMainFrame::keepClientSquare);
}

namespace {

// The one local file a drag carries, empty for anything else.
QString droppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl url = data->urls().first();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString path = droppedFile(event->mimeData());
  if (path.isEmpty() || !openDroppedFile) return;
  event->acceptProposedAction();
  // Several files: the first is opened, as the view shows one file.
  openDroppedFile(path.toStdString());
  updateCommandUi();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Work still running is stopped first; the window closes when it has ended.
  BackgroundWork& work = backgroundWork();
  if (work.busy()) {
    work.cancel();
    event->ignore();
    if (!closeWhenIdle_) {
      closeWhenIdle_ = true;
      connect(
          &work, &BackgroundWork::ended, this, [this] { QTimer::singleShot(0, this, &QWidget::close); },
          Qt::SingleShotConnection);
    }
    return;
  }
  QMainWindow::closeEvent(event);
}

void CMainFrame::keepClientSquare() {
  // The larger client dimension shrinks to the smaller; the resize that follows
  // finds the area square and stops.
  const QSize client = clientAreaSize();
  const int side = std::min(client.width(), client.height());
  if (side <= 0 || (client.width() == side && client.height() == side)) return;
  resize(width() + side - client.width(), height() + side - client.height());
}
