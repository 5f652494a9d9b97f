#pragma once
// The picture as an SVG document: the background square, one circle element per disc
// (species styles in one style sheet, the most frequent species as the plain circle
// style), and the cell's edges and the axes as lines; no text. The view box is the picture in its units;
// width and height give the physical size at the picture's dots per inch.

#include <string>

struct Picture;

/// The SVG text of a picture whose discs are ready for text (rounded, hidden ones out).
std::string svgText(const Picture& picture);
