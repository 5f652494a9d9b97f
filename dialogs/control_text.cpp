/*
 * Moves numbers between dialog widgets and the program, tolerating null widgets: setters do
 * nothing and readers return zero. Each setter blocks the widget's signals until it returns, so
 * showing a value is not mistaken for user input.
 */
#include "dialogs/control_text.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <string>

#include "model/number_text.h"
#include "paramfile/format_significant.h"

void setIntText(QLineEdit* edit, int value) {
  if (edit == nullptr) return;
  const QSignalBlocker blocker(edit);
  edit->setText(QString::fromStdString(std::to_string(value)));
}

void setNumberText(QLineEdit* edit, double value) {
  if (edit == nullptr) return;
  const QSignalBlocker blocker(edit);
  // The rounding is lossy: 1.23456 shows as 1.23, and numberText would then read back 1.23.
  edit->setText(QString::fromStdString(formatSignificant(value, 3)));
}

int intText(const QLineEdit* edit) {
  if (edit == nullptr) return 0;
  // Owns the characters that constData points to, so it must outlive the read.
  const QByteArray bytes = edit->text().toUtf8();
  return readIntText(bytes.constData());
}

double numberText(const QLineEdit* edit) {
  if (edit == nullptr) return 0.0;
  const QByteArray bytes = edit->text().toUtf8();
  return readNumberText(bytes.constData());
}

void setSliderRange(QSlider* slider, int minimum, int maximum, int tickInterval) {
  if (slider == nullptr) return;
  const QSignalBlocker blocker(slider);
  slider->setRange(minimum, maximum);
  slider->setTickInterval(tickInterval);
  slider->setSingleStep(1);
  // Integer division: a range of 0 to 255 gives a page of 51.
  slider->setPageStep((maximum - minimum) / 5);  // the classic trackbar's page
}

void setSliderPosition(QSlider* slider, int value) {
  if (slider == nullptr) return;
  const QSignalBlocker blocker(slider);
  slider->setValue(value);  // QSlider keeps the value inside its range
}
