/*
 * Measures the dialog font and scales template coordinates by it, position and size each rounded
 * separately.
 */
#include "dialogs/dialog_units.h"

#include <QFontMetrics>
#include <cstdlib>

QFont dialogFont() {
  // A common sans-serif at 9 points stands in for the templates' font.
  QFont font(QStringLiteral("DejaVu Sans"), 9);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

DialogBaseUnits dialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // An alphabet 312 pixels wide gives 312 / 26 = 12, then (12 + 1) / 2 = 6.
  return {(alphabet / 26 + 1) / 2, metrics.height()};
}

int dluToPixels(int units, int base, int divisor) {
  if (divisor == 0) return 0;
  const long long product = static_cast<long long>(units) * base;
  const long long half = std::llabs(static_cast<long long>(divisor)) / 2;
  // Division truncates toward zero, so the half takes the product's sign: 7 units at base 6 over 4
  // give (42 + 2) / 4 = 11, and -7 give -11.
  const long long rounded = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
  return static_cast<int>(rounded);
}

QRect dialogRectToPixels(int x, int y, int width, int height, DialogBaseUnits base) {
  return QRect(dluToPixels(x, base.x, 4), dluToPixels(y, base.y, 8), dluToPixels(width, base.x, 4),
               dluToPixels(height, base.y, 8));
}
