#pragma once
// The picture drawn for the printed page and for the exports that go through Qt
// (clipboard SVG and PNG), each with renderPicture on a painter surface.

#include <string>

class QPainter;
class WorkControl;
struct PictureInput;

/// The printed page: the 21000 x 21000 square (0.01 mm) with margin 2540 from the
/// top-left of the printable area, whatever the paper size.
void renderPrintPage(QPainter& painter);

/// The printed page of in, as work off the window's thread: stops drawing when the work
/// is cancelled (false) and tells its progress.
bool renderPrintPage(QPainter& painter, const PictureInput& in, WorkControl& work);

/// The 7000 x 7000 (0.01 mm) export square of the picture, y up, no margin.
void renderExportSquare(QPainter& painter, const PictureInput& in);

/// The export square as an SVG document (70 mm x 70 mm).
std::string renderSvgBytes(const PictureInput& in);

/// The export square as a PNG image of 700 x 700 pixels (254 dots per inch), drawn in
/// pixels like the view.
std::string renderPngBytes(const PictureInput& in);
