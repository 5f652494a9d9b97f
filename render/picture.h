#pragma once
// What a picture shows, described once: the background, the discs far to near with
// their fill and outline colours, and the line segments (cell edges, axes), all in the
// picture's own units and in drawing order. Every output draws one: the window and
// print through a drawing surface, the metafile, PostScript, Ngraph, PNG, SVG, PDF,
// the clipboard and the shaded print page.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "render/disc_outline.h"
#include "render/drawing_surface.h"
#include "render/nearest_cover.h"
#include "render/picture_legend.h"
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

/// A colour as the scene stores it: components may exceed 255, and the text files
/// write them as they are; drawing keeps the low 8 bits of each.
struct StoredColour {
  int r = 0, g = 0, b = 0;
  constexpr Colour colour() const { return rgbColour(r, g, b); }
};

/// A drawing colour as the text files write a stored one.
constexpr StoredColour storedColourOf(Colour c) {
  return {static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu)};
}

/// The x, y and z axis colours.
inline constexpr StoredColour kAxisColours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

/// A rectangle of the picture, in its units (top may lie below bottom where y grows up).
struct PictureBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

/// What a line of the picture shows.
enum class LineKind { CellEdge, Axis, HalfBond };

class RasterHalfBonds;

/// The place in the drawing order of a line drawn over every disc.
inline constexpr std::size_t kOverAllDiscs = static_cast<std::size_t>(-1);

struct Picture {
  int width = 0, height = 0;
  int dpi = 300;
  bool shaded = false;
  bool transparent = false;  ///< what the background leaves uncovered stays clear
  bool background = false;   ///< the background square is drawn (once species are known)
  Colour backColour = 0;
  StoredColour backStored;   ///< the background as stored, for the files that write it
  PictureBox backgroundBox;  ///< where the background square lies
  PictureFrame frame;        ///< how model points came to their places
  ProjectionSummary summary;
  std::vector<Disc> discs;  ///< drawing order, far first
  std::array<Colour, kSpeciesCapacity> fill{}, line{};
  std::array<SpeciesStyle, kSpeciesCapacity> styles{};  ///< as stored, for the files that write them
  /// Per atom of the input when its atoms are coloured by a quantity (the outline stays
  /// the species'); empty: every disc takes its species' fill.
  std::vector<Colour> atomFill;
  /// Drawn last, over everything, when the atoms are coloured by a quantity.
  std::optional<PictureLegend> legend;
  Colour fillOf(const Disc& d) const {
    const auto atom = static_cast<std::size_t>(d.atom);
    return atom < atomFill.size() ? atomFill[atom] : fill[static_cast<std::size_t>(d.species)];
  }
  /// A line one unit wide, or a half bond: a stick of its width in the colour, outlined
  /// one unit deep in the outline colour where it is wider than two units.
  struct Line {
    PicturePoint from, to;
    Colour colour;
    StoredColour stored{};
    LineKind kind = LineKind::CellEdge;
    /// Distance of its middle from the eye (0 for the axes, which have no depth).
    double depth = 0.0;
    /// Its place in the drawing order: drawn after this many discs (kOverAllDiscs or any
    /// number from the count of discs on: over them all).
    std::size_t afterDiscs = kOverAllDiscs;
    double width = 1.0;
    Colour outline = 0;
    StoredColour storedOutline{};  ///< the outline as stored, for the files that write it
  };
  /// In drawing order (afterDiscs never decreases): the cell's edges, in pieces where
  /// atoms stand in front of them, and each atom's half bonds just before its disc;
  /// then the axes.
  std::vector<Line> lines;
  /// The half bonds of a picture for the pixel rasteriser, which makes them as it draws
  /// each disc (render/half_bonds.h) instead of taking them from lines; they belong to
  /// the discs as described (none: every half bond is a line).
  std::shared_ptr<const RasterHalfBonds> rasterHalfBonds;
};

/// Hands the picture's figures to drawDiscs(first, last) (a stretch of the discs) and
/// drawLine(line) in drawing order; a picture without discs still hands its one empty
/// stretch first.
template <class DrawDiscs, class DrawLine>
void forEachInDrawingOrder(const Picture& p, DrawDiscs&& drawDiscs, DrawLine&& drawLine) {
  const std::size_t count = p.discs.size();
  if (count == 0) drawDiscs(std::size_t{0}, std::size_t{0});
  std::size_t done = 0;
  for (const Picture::Line& line : p.lines) {
    const std::size_t at = line.afterDiscs < count ? line.afterDiscs : count;
    if (at > done) {
      drawDiscs(done, at);
      done = at;
    }
    drawLine(line);
  }
  if (done < count) drawDiscs(done, count);
}

/// Removes the discs marked in drop (one entry per disc), keeping every line at its
/// place among the others.
void dropDiscs(Picture& picture, const std::vector<char>& drop);

/// The pixels a picture is drawn in, [0, width) x [0, height), and how they take its discs.
struct PixelCulling {
  DiscPixels rule = DiscPixels::WholeArea;
  int width = 0, height = 0;
};

/// Where a picture goes: its frame, the background's box, and how far the lines are
/// moved (half a unit for the files drawn through pixel centres).
struct PictureCanvas {
  PictureFrame frame;
  std::optional<PictureBox> box;  ///< nothing: a background that cannot be placed is left out
  double lineOffset = 0.0;
};

/// Describes the picture of in on canvas into out (its buffers are reused). culling, for
/// a picture drawn in pixels, tells how they take the discs, so that the half bonds they
/// paint over are never made: by whole areas (the pixel rasteriser) the half bonds are
/// left to the rasteriser (rasterHalfBonds, which borrows in's arrays until it draws);
/// without it (the files) every half bond is kept.
void describePicture(const PictureInput& in, const PictureCanvas& canvas, Picture& out,
                     const std::optional<PixelCulling>& culling = std::nullopt);

/// The frame of a width x height picture: centred, the screen edge across the shorter
/// side, y down with model y up (as on the window).
PictureFrame pictureFrameOfSize(const PictureInput& in, int width, int height);

/// The picture of in for a file of the options (discs as projected, none left out).
Picture pictureOf(const PictureInput& in, const PictureOptions& options);

/// The same for the pixel rasteriser (render/disc_raster.h), which makes the half bonds
/// as it draws (draw it while in's arrays stay as they are): the pixels of pictureOf.
Picture pixelPictureOf(const PictureInput& in, const PictureOptions& options);

/// Rounds the discs to the hundredths the text files write (so that everything after
/// sees the written numbers) and leaves out those with nothing to draw on the picture.
void roundDiscsForText(Picture& picture);

/// Leaves out the hidden discs, with a raster of four cells per picture unit: the files
/// rendered at four times their size, or finer, are the same without them.
void leaveOutHiddenDiscs(Picture& picture);

/// Rounds to hundredths as the text files write them.
double roundToHundredths(double v);
