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
#include <new>

#include "app/background_output.h"
#include "app/background_work.h"
#include "app/clipboard_copy.h"
#include "app/command_dispatcher.h"
#include "app/help_command.h"
#include "app/mouse.h"
#include "app/picture_renderings.h"
#include "app/picture_settings.h"
#include "app/save_as_command.h"
#include "app/view_commands.h"
#include "dialogs/dialog_coordinator.h"
#include "model/geometry.h"
#include "model/scene_bonds.h"
#include "model/scene_state.h"
#include "platform/platform.h"
#include "platform/shell_hooks.h"
#include "render/picture_notice.h"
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
  dragSettle_.setSingleShot(true);
  dragSettle_.setInterval(kDragSettleMs);
  connect(&dragSettle_, &QTimer::timeout, this, &CZeltoView::endReducedDrag);
  picture_.drawOffThread([this] { update(); });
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
  on(ID_EDIT_COPY_STATUS, [this] { copyStatusText(); });
  on(ID_EDIT_SAVE_AS, [this] {
    if (saveAsCommand(readShownFrame)) sayWhatThePictureLeftOut();
  });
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
  on(ID_VIEW_SHOW_CELL, [this] {
    scene().showCell = scene().showCell ? 0 : 1;
    picture_.invalidate();
    update();
  });
  on(ID_VIEW_SHOW_BONDS, [this] { toggleBonds(); });
  on(ID_VIEW_BONDS_DIALOG, [] { toggleBondsDialog(); });
  on(ID_VIEW_FIND_BONDS, [this] { findBondsAgain(); });
  on(ID_VIEW_SLAB_DIALOG, [] { toggleSlabDialog(); });
  on(ID_VIEW_COLOUR_BY_DIALOG, [] { toggleColourByDialog(); });
  on(ID_VIEW_FIT_ALL, [this] { showStatus(fitAllView()); });
  on(ID_NEXT_PANE, [] {});  // disabled by its rule: the view has no panes
  on(ID_PREV_PANE, [] {});
}

void CZeltoView::onFileClose() {
  SceneState& s = scene();
  closeScene(s);
  if (fileClosed) fileClosed();
  picture_.invalidate();
  update();
  // Direct calls, not commands: the toggles' rule already fails with no atoms.
  if (s.viewDlgOpen == 1) toggleViewDialog();
  if (s.atomDlgOpen == 1) toggleAtomDialog();
  if (s.backDlgOpen == 1) toggleBackDialog();
  if (bondsDialogOpen()) toggleBondsDialog();
  if (slabDialogOpen()) toggleSlabDialog();
  if (colourByDialogOpen()) toggleColourByDialog();
  window()->setWindowTitle(QStringLiteral("(No file) - Zelto"));
}

void CZeltoView::toggleBonds() {
  SceneState& s = scene();
  if (s.showBonds)
    showBonds(s, false);
  else
    findAndShowBonds();
  refreshBondsDialog();  // its check box follows the key
  picture_.invalidate();
  update();
}

void CZeltoView::findBondsAgain() {
  if (!scene().showBonds) return;  // found when they are next shown
  findAndShowBonds();
  picture_.invalidate();
  update();
}

void CZeltoView::findAndShowBonds() {
  SceneState& s = scene();
  // The search of a large scene takes a moment: off the window's thread, as a load.
  if (backgroundWork().busy()) return showStatus(kBusyText);
  const std::uint64_t atoms = s.generation;
  BondSearch found;
  BackgroundWork::Outcome outcome = BackgroundWork::Outcome::Done;
  try {
    outcome = backgroundWork().run(QStringLiteral("Finding bonds"), [&](WorkControl&) { found = findSceneBonds(s); });
  } catch (const std::bad_alloc&) {
    return showMessage({MessageKind::Ownerless, "Warning !", "Not enough memory to find the bonds."});
  }
  if (outcome != BackgroundWork::Outcome::Done) return;
  // Other atoms came meanwhile (a frame): their own bonds, found here.
  const Messages notices = s.generation == atoms ? takeSceneBonds(s, std::move(found)) : showBonds(s, true);
  showStatus(notices.empty() ? "" : notices.front().text);
}

void CZeltoView::onFilePrint() {
  if (backgroundWork().busy()) return showStatus(kBusyText);  // the printer is the running work's
  QPrintDialog dialog(&printer_, window());
  if (dialog.exec() != QDialog::Accepted) return;
  onFilePrintDirect();
}

void CZeltoView::onFilePrintDirect() {
  BackgroundWork::Outcome outcome = BackgroundWork::Outcome::Done;
  try {
    outcome = printInBackground(printer_);
  } catch (const std::bad_alloc&) {  // the page is sent only once drawn: nothing was printed
    return showMessage({MessageKind::Ownerless, "Warning !", "Not enough memory to print the picture."});
  }
  switch (outcome) {
    case BackgroundWork::Outcome::Busy: showStatus(kBusyText); return;
    case BackgroundWork::Outcome::Cancelled: showStatus("Printing cancelled: nothing was printed."); return;
    case BackgroundWork::Outcome::Done: sayWhatThePictureLeftOut(); return;
  }
}

void CZeltoView::onFilePrintPreview() {
  if (backgroundWork().busy()) return showStatus(kBusyText);
  QPrintPreviewDialog dialog(&printer_, window());
  connect(&dialog, &QPrintPreviewDialog::paintRequested, [](QPrinter* p) { printPicture(*p); });
  // The preview remembers whether it showed one page or two facing pages.
  auto* preview = dialog.findChild<QPrintPreviewWidget*>();
  if (preview && platform().previewPages() == 2) preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
  dialog.exec();
  if (preview) platform().setPreviewPages(preview->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1);
}

void CZeltoView::onHelpHowToUse() {
  openManualPage(manualPagePath(QCoreApplication::applicationDirPath().toStdString()));
}

void CZeltoView::paintEvent(QPaintEvent* event) {
  // Exposes repaint from the kept picture; it renders again only when the scene or the
  // size changed.
  const QImage& image = picture_.image(size(), devicePixelRatioF(), palette().window().color());
  QPainter painter(this);
  painter.setClipRegion(event->region());
  if (picture_.drawing() && picture_.key().generation != scene().generation) {
    // The first picture of these atoms is under way: no picture of other atoms meanwhile.
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().windowText().color());
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Drawing the picture..."));
    return;
  }
  if (image.isNull()) return;
  painter.drawImage(QPointF(0, 0), image);  // its pixel ratio maps it 1:1 onto the device
  paintRings(painter);
  // A picture that leaves atoms out says so, until a picture shows them all again.
  if (picture_.notice() != pictureNotice_) {
    if (!picture_.notice().empty())
      showStatus(picture_.notice());
    else if (status_ == pictureNotice_)
      showStatus("");
    pictureNotice_ = picture_.notice();
  }
}

void CZeltoView::mouseMoveEvent(QMouseEvent* event) {
  int flags = 0;
  if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  const QPoint p = event->position().toPoint();
  if (pressed_ && p != pressedAt_.toPoint()) dragged_ = true;
  if ((flags & MK_LBUTTON) && dragged_) holdForDrag();
  onViewMouseMove(flags, p.x(), p.y(), width(), height());
  if (flags == 0 || flags == MK_SHIFT || flags == MK_CONTROL) {
    // Resting the pointer: the atom under it, else what the chosen atoms measure.
    const int atom = scene().lastAtom == -1 ? -1 : atomUnder(event->position());
    const std::string text = atom >= 0 ? hoverText(scene(), atom) : selectionText(scene(), chosenAtoms());
    if (text != status_) showStatus(text);
  }
  QWidget::mouseMoveEvent(event);
}

void CZeltoView::showStatus(const std::string& text) {
  status_ = text;
  emit statusTextChanged(QString::fromStdString(text));
}

const std::vector<int>& CZeltoView::chosenAtoms() {
  // Another file's atoms (or none): the choice went with the atoms it was made from.
  if (chosenFrom_ != scene().generation) chosen_.clear();
  return chosen_.atoms();
}

void CZeltoView::carryChoiceToNextFrame() {
  if (chosen_.atoms().empty()) return;
  if (!chosen_.follow(scene())) return;
  chosenFrom_ = scene().generation;
  showStatus(selectionText(scene(), chosen_.atoms()));
}

int CZeltoView::atomUnder(QPointF at) const {
  // The discs are in the picture's device pixels.
  const qreal ratio = picture_.image().devicePixelRatio();
  return atomAt(picture_.drawn(), at.x() * ratio, at.y() * ratio);
}

void CZeltoView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    dragged_ = false;
    pressedAt_ = event->position();
  }
  QWidget::mousePressEvent(event);
}

void CZeltoView::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = event->button() == Qt::LeftButton && pressed_ && !dragged_ && event->position() == pressedAt_;
  if (event->button() == Qt::LeftButton) {
    pressed_ = false;
    endReducedDrag();
  }
  if (click && scene().lastAtom != -1) {
    chosenAtoms();
    const int atom = atomUnder(event->position());
    if (event->modifiers() & Qt::ShiftModifier)
      chosen_.extend(atom);
    else
      chosen_.choose(atom);
    chosen_.rememberIds(scene());
    chosenFrom_ = scene().generation;
    showStatus(selectionText(scene(), chosen_.atoms()));
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

void CZeltoView::holdForDrag() {
  if (scene().lastAtom + 1 < reducedDragAtoms) return;
  holdGeometry();
  dragSettle_.start();  // again at every movement
}

void CZeltoView::endReducedDrag() {
  dragSettle_.stop();
  // The order of every atom, then the exact picture; the same as a picture never dragged.
  const bool wasHeld = geometryHeld();
  // A scene drawn off the window's thread has its order found there with the picture.
  if (wasHeld && picture_.drawsOffThread(scene()))
    endGeometryHold();
  else
    releaseGeometry();
  if (wasHeld || picture_.reduced()) {
    picture_.invalidate();
    update();
  }
}

void CZeltoView::paintRings(QPainter& painter) {
  const std::vector<int>& atoms = chosenAtoms();
  if (atoms.empty()) return;
  const qreal ratio = picture_.image().devicePixelRatio();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  // The chosen atoms' circles as drawn; one pass over the discs finds all three.
  for (const Disc& d : picture_.drawn().discs) {
    const auto at = std::find(atoms.begin(), atoms.end(), d.atom);
    if (at == atoms.end()) continue;
    const QPointF centre(d.x / ratio, d.y / ratio);
    const qreal r = d.r / ratio + 3;
    // Dark under light, to be seen on any background and fill.
    painter.setPen(QPen(Qt::black, 4));
    painter.drawEllipse(centre, r, r);
    painter.setPen(QPen(QColor(255, 210, 0), 2));
    painter.drawEllipse(centre, r, r);
    const QString label = QString::number(at - atoms.begin() + 1);
    const QPointF corner = centre + QPointF(r * 0.75, -r * 0.75);
    painter.setPen(Qt::black);
    painter.drawText(corner + QPointF(1, 1), label);
    painter.setPen(QColor(255, 210, 0));
    painter.drawText(corner, label);
  }
}

void CZeltoView::sayWhatThePictureLeftOut() {
  const std::string notice = pictureNotice(pictureShortfall(pictureInput(scene())));
  if (!notice.empty()) showStatus(notice);
}

void CZeltoView::copyStatusText() {
  if (!status_.empty()) copyTextToClipboard(status_);
}

void CZeltoView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    if (backgroundWork().cancel()) return;  // Esc stops running work first
    chosen_.clear();
    showStatus("");
    update();
    return;
  }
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
