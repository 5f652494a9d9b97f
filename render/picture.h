#pragma once
// The picture of the newer files (PNG, SVG, PDF): the projection's discs with their
// colours, the background square, the cell's edges and the axes, in picture units
// (pixels of a PNG), y down, the same picture as the window's at the file's size.

#include <array>
#include <vector>

#include "render/disc_outline.h"
#include "render/drawing_surface.h"
#include "render/projection.h"

/// What the user chose for a picture file.
struct PictureOptions {
  int width = 1000, height = 1000;  ///< picture units: the pixels of a PNG
  int dpi = 300;                    ///< PNG metadata; the physical size of SVG and PDF
  bool transparent = false;         ///< no background square
  bool shaded = false;              ///< spheres lit from the upper left instead of flat discs
};

/// Bounds of the options (the command line and the size dialog keep to them).
inline constexpr int kMaxPictureSide = 32768;
inline constexpr int kMinDpi = 1, kMaxDpi = 100000;

/// The outline of every disc: one picture unit inside its radius, as the window's pixel.
inline constexpr OutlineRule kPictureOutline{1.0, true};

/// The x, y and z axis colours.
inline constexpr Colour kAxisColours[3] = {rgbColour(255, 0, 0), rgbColour(0, 255, 0), rgbColour(0, 0, 255)};

struct Picture {
  int width = 0, height = 0;
  int dpi = 300;
  bool shaded = false;
  bool transparent = false;  ///< what the background leaves uncovered stays clear
  bool background = false;   ///< the background square is drawn
  Colour backColour = 0;
  std::vector<Disc> discs;  ///< drawing order, far first
  std::array<Colour, kSpeciesCapacity> fill{}, line{};
  /// A line one unit wide, drawn over the discs.
  struct Line {
    PicturePoint from, to;
    Colour colour;
  };
  std::vector<Line> lines;  ///< in drawing order: the cell's edges, then the axes
};

/// The frame of a width x height picture: centred, the screen edge across the shorter
/// side, y down with model y up (as on the window).
PictureFrame pictureFrameOfSize(const PictureInput& in, int width, int height);

/// The picture of a projection made with frame (its discs are moved in).
Picture makePicture(const PictureInput& in, const PictureFrame& frame, Projection&& projection,
                    const PictureOptions& options);

/// Rounds the discs to the hundredths the text files write (so that everything after
/// sees the written numbers) and leaves out those with nothing to draw on the picture.
void roundDiscsForText(Picture& picture);

/// Leaves out the hidden discs, with a raster of four cells per picture unit: the files
/// rendered at four times their size, or finer, are the same without them.
void leaveOutHiddenDiscs(Picture& picture);

/// Rounds to hundredths as the text files write them.
double roundToHundredths(double v);
