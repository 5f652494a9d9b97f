#include "app/zelto_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QWheelEvent>

#include "app/clipboard_copy.h"
#include "app/command_dispatcher.h"
#include "app/help_command.h"
#include "app/mouse.h"
#include "app/picture_renderings.h"
#include "app/save_as_command.h"
#include "app/view_commands.h"
#include "dialogs/dialog_coordinator.h"
#include "model/scene_state.h"
#include "platform/platform.h"
#include "render/picture_settings.h"
#include "render/renderer.h"
#include "resources/command_ids.h"

using namespace cmd;

void printPicture(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return;
  renderPrintPage(painter);
  painter.end();
}

CZeltoView::CZeltoView(CommandDispatcher& dispatcher, QPrinter& printer, QWidget* parent)
    : QWidget(parent), dispatcher_(dispatcher), printer_(printer) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent erases the whole area itself
  setDialogHost(this);
  registerCommands();
}

CZeltoView::~CZeltoView() {
  dispatcher_.clearHandlers(CommandObject::View);
  destroyDialogWindows();
  setDialogHost(nullptr);
}

void CZeltoView::registerCommands() {
  auto on = [this](int id, std::function<void()> handler) {
    dispatcher_.setHandler(CommandObject::View, id, std::move(handler));
  };
  on(ID_FILE_CLOSE, [this] { onFileClose(); });
  on(ID_REDRAW, [this] {
    picture_.invalidate();
    update();
  });
  on(ID_EDIT_COPY, [] { copyPictureToClipboard(); });
  on(ID_EDIT_SAVE_AS, [] { saveAsCommand(); });
  on(ID_FILE_PRINT, [this] { onFilePrint(); });
  on(ID_FILE_PRINT_DIRECT, [this] { onFilePrintDirect(); });
  on(ID_FILE_PRINT_PREVIEW, [this] { onFilePrintPreview(); });
  on(ID_HELP_HOW_TO_USE, [this] { onHelpHowToUse(); });
  on(ID_OPTION_VIEW_PARAMS, [] { toggleViewDialog(); });
  on(ID_OPTION_ATOM_PARAMS, [] { toggleAtomDialog(); });
  on(ID_OPTION_BACKGROUND_PARAMS, [] { toggleBackDialog(); });
  on(ID_OPTION_SETUP_ALL, [] { setupAllDialogs(); });
  on(ID_OPTION_LEAVE_OUT_HIDDEN, [] { pictureSettings().leaveOutHidden = !pictureSettings().leaveOutHidden; });
  on(ID_OPTION_SHADING_FLAT, [this] {
    pictureSettings().shaded = false;
    picture_.invalidate();
    update();
  });
  on(ID_OPTION_SHADING_SPHERES, [this] {
    pictureSettings().shaded = true;
    picture_.invalidate();
    update();
  });
  for (int k = 0; k < 6; ++k) on(ID_VIEW_ALONG_FIRST + k, [k] { viewAlongAxis(k); });
  on(ID_VIEW_RESET, [this] { showStatus(resetView()); });
  on(ID_VIEW_FIT_ALL, [this] { showStatus(fitAllView()); });
  on(ID_NEXT_PANE, [] {});  // disabled by its rule: the view has no panes
  on(ID_PREV_PANE, [] {});
}

void CZeltoView::onFileClose() {
  SceneState& s = scene();
  s.lastAtom = -1;
  s.lastSpecies = -1;
  picture_.invalidate();
  update();
  // Direct calls, not commands: the toggles' rule already fails with no atoms.
  if (s.viewDlgOpen == 1) toggleViewDialog();
  if (s.atomDlgOpen == 1) toggleAtomDialog();
  if (s.backDlgOpen == 1) toggleBackDialog();
  window()->setWindowTitle(QStringLiteral("(No file) - Zelto"));
}

void CZeltoView::onFilePrint() {
  QPrintDialog dialog(&printer_, window());
  if (dialog.exec() != QDialog::Accepted) return;
  printPicture(printer_);
}

void CZeltoView::onFilePrintDirect() { printPicture(printer_); }

void CZeltoView::onFilePrintPreview() {
  QPrintPreviewDialog dialog(&printer_, window());
  connect(&dialog, &QPrintPreviewDialog::paintRequested, [](QPrinter* p) { printPicture(*p); });
  // The preview remembers whether it showed one page or two facing pages.
  auto* preview = dialog.findChild<QPrintPreviewWidget*>();
  if (preview && platform().previewPages() == 2) preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
  dialog.exec();
  if (preview)
    platform().setPreviewPages(preview->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1);
}

void CZeltoView::onHelpHowToUse() {
  openManualPage(manualPagePath(QCoreApplication::applicationDirPath().toStdString()));
}

void CZeltoView::paintEvent(QPaintEvent* event) {
  // Exposes repaint from the kept picture; it renders again only when the scene or the
  // size changed.
  const QImage& image = picture_.image(size(), devicePixelRatioF(), palette().window().color());
  if (image.isNull()) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.drawImage(QPointF(0, 0), image);  // its pixel ratio maps it 1:1 onto the device
}

void CZeltoView::mouseMoveEvent(QMouseEvent* event) {
  int flags = 0;
  if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  const QPoint p = event->position().toPoint();
  onViewMouseMove(flags, p.x(), p.y(), width(), height());
  QWidget::mouseMoveEvent(event);
}

void CZeltoView::showStatus(const std::string& text) { emit statusTextChanged(QString::fromStdString(text)); }

void CZeltoView::keyPressEvent(QKeyEvent* event) {
  ArrowKey key;
  switch (event->key()) {
    case Qt::Key_Left: key = ArrowKey::Left; break;
    case Qt::Key_Right: key = ArrowKey::Right; break;
    case Qt::Key_Up: key = ArrowKey::Up; break;
    case Qt::Key_Down: key = ArrowKey::Down; break;
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
  if (scene().lastAtom == -1) return;  // nothing to turn
  int flags = 0;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  const DragStep step = arrowKeyStep(key, flags);
  turnView(step.dTheta, step.dPhi);
}

void CZeltoView::wheelEvent(QWheelEvent* event) {
  onViewWheel(event->angleDelta().y());
  event->accept();
}
