#pragma once
// Dialog units to pixels by the classic rule: a horizontal unit is a quarter of the
// dialog font's average character width, a vertical unit an eighth of its height.

#include <QFont>
#include <QRect>

/// The font every parameter dialog uses; the dialog units refer to it.
QFont dialogFont();

/// Average character width and character height of a font, in pixels.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};

/// Base units of a font: (width of "A".."Z" "a".."z" / 26 + 1) / 2, and its height.
DialogBaseUnits dialogBaseUnits(const QFont& font);

/// One value in dialog units to pixels, rounded to the nearest pixel (halves away from 0).
int dluToPixels(int units, int base, int divisor);

/// A rectangle in dialog units (x, y, width, height) to pixels.
QRect dialogRectToPixels(int x, int y, int width, int height, DialogBaseUnits base);
