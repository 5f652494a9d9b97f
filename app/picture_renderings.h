#pragma once
// The picture drawn for the printed page, for the clipboard's SVG and PNG, and for the
// window when its atoms are shaded spheres.

#include <string>

#include "render/projection.h"

class QImage;
class QPainter;

/// The printed page: the 21000 x 21000 square (0.01 mm) with margin 2540 from the
/// top-left of the printable area, whatever the paper size. Follows the picture
/// settings: shaded spheres, hidden atoms left out.
void renderPrintPage(QPainter& painter);

/// The clipboard's SVG of the picture: the 70 mm square, 700 units at 254 dots per inch.
std::string renderSvgBytes(const PictureInput& in, bool shaded);

/// The clipboard's PNG of the picture: 700 x 700 pixels at 254 dots per inch.
std::string renderPngBytes(const PictureInput& in, bool shaded);

/// The window's picture with shaded spheres, antialiased, drawn over image (of the
/// view's size); drawn receives the discs.
void paintShadedView(QImage& image, const PictureInput& in, Projection& drawn);
