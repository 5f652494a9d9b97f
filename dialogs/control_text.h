#pragma once
// Reading and writing the numbers of the dialogs' edits, and moving sliders quietly.

#include <QString>

class QLineEdit;
class QSlider;

/// Shows an int as plain decimal ("-" when negative).
void setIntText(QLineEdit* edit, int value);
/// Shows a double with 3 significant digits.
void setNumberText(QLineEdit* edit, double value);
/// The edit's text read as integer text (no digits give 0).
int intText(const QLineEdit* edit);
/// The edit's text read as number text (no number gives 0).
double numberText(const QLineEdit* edit);
/// Sets range, tick interval and a page of a fifth of the range, without notifications.
void setSliderRange(QSlider* slider, int minimum, int maximum, int tickInterval);
/// Moves the slider (the nearer end for values outside its range) without notifications.
void setSliderPosition(QSlider* slider, int value);
