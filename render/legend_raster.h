#pragma once
// The legend painted over a picture's pixels, last, as every other output draws it.

struct PixelImage;
struct PictureLegend;

/// Paints legend over image: the rectangles by pixel centres, the text antialiased.
void paintLegend(PixelImage& image, const PictureLegend& legend);
