#include "app/selection_bar.h"

#include <algorithm>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "app/trajectory_session.h"

// One line of red text, cut with an ellipsis where the bar is too narrow; the whole text
// is its tool tip. The place comes first, so that it shows however narrow the window is.
class ErrorLine final : public QWidget {
 public:
  explicit ErrorLine(QWidget* parent) : QWidget(parent) {}
  void setText(const QString& text) {
    text_ = text;
    setToolTip(text);
    setVisible(!text.isEmpty());
    updateGeometry();
    update();
  }
  const QString& text() const { return text_; }
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()}; }
  QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QColor(176, 0, 0));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text_, Qt::ElideRight, width()));
  }

 private:
  QString text_;
};

SelectionBar::SelectionBar(QWidget* parent) : QToolBar(QStringLiteral("Selection"), parent) {
  setObjectName(QStringLiteral("selectionBar"));
  setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  setFloatable(false);
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(2, 1, 2, 1);
  grid->setVerticalSpacing(1);
  auto* label = new QLabel(QStringLiteral("&Select:"), box);
  field_ = new QLineEdit(box);
  field_->setPlaceholderText(QStringLiteral("all atoms; e.g. type == 2 and z > 10, then Enter"));
  field_->setToolTip(
      QStringLiteral("Show only the atoms for which this is true, in every frame (Ctrl+F).\n"
                     "Enter applies it; an empty field shows all atoms; Escape brings back the one in force.\n"
                     "e.g. type == 2 and z > 10, species == \"O\", not (c_pe > -3)"));
  field_->installEventFilter(this);
  label->setBuddy(field_);
  error_ = new ErrorLine(box);
  error_->setVisible(false);
  grid->addWidget(label, 0, 0);
  grid->addWidget(field_, 0, 1);
  grid->addWidget(error_, 1, 1);
  grid->setColumnStretch(1, 1);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  addWidget(box);
  connect(field_, &QLineEdit::returnPressed, this, &SelectionBar::apply);
  // Editing takes the refusal away: it named a text that is no longer there.
  connect(field_, &QLineEdit::textEdited, this, [this] { showError({}); });
}

void SelectionBar::follow(TrajectorySession& frames) {
  frames_ = &frames;
  // Another file, or the file closed, drops the selection: the field says so. A frame
  // shown meanwhile (Play) leaves a text being typed alone.
  connect(&frames, &TrajectorySession::changed, this, [this] {
    if (QString::fromStdString(frames_->selectionText()) != inForce_) showInForce();
  });
  showInForce();
}

void SelectionBar::focusField() {
  show();
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void SelectionBar::setFieldEnabled(bool enabled) {
  if (field_->isEnabled() != enabled) field_->setEnabled(enabled);
}

QString SelectionBar::errorText() const { return error_->text(); }

void SelectionBar::apply() {
  if (!frames_) return;
  const std::string typed = field_->text().toStdString();
  const std::optional<ExpressionError> error = frames_->applySelectionText(typed);
  if (!error) {
    showInForce();
    return;
  }
  // The field keeps what was typed, the character the error points at selected.
  showError(QStringLiteral("At character %1: %2.")
                .arg(static_cast<qulonglong>(error->column))
                .arg(QString::fromStdString(error->text)));
  // The column counts the bytes of the expression; the field counts its characters.
  const std::size_t before = std::min(error->column > 0 ? error->column - 1 : 0, typed.size());
  const auto at = static_cast<int>(QString::fromStdString(typed.substr(0, before)).size());
  if (at < field_->text().size())
    field_->setSelection(at, 1);
  else
    field_->setCursorPosition(at);
}

void SelectionBar::showInForce() {
  inForce_ = frames_ ? QString::fromStdString(frames_->selectionText()) : QString();
  field_->setText(inForce_);
  showError({});
}

void SelectionBar::showError(const QString& text) { error_->setText(text); }

bool SelectionBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    showInForce();
    emit done();
    return true;
  }
  return QToolBar::eventFilter(watched, event);
}
