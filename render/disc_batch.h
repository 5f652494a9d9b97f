#pragma once
// Large pictures in parts: the atoms projected in parts at once, and the discs turned
// into the figures of a surface that draws batches in parts at once. The same discs,
// figures, order and summary as one pass of forEachDisc and one ellipse() per disc.

#include <optional>
#include <vector>

#include "render/drawing_surface.h"
#include "render/projection.h"

/// The box of a disc drawn with the colours given; nothing for a disc beyond the int
/// range, which cannot be drawn.
std::optional<EllipseFigure> discFigure(const Disc& d, int ySign, Colour line, Colour fill);

/// True when the atoms of in are projected in parts.
bool projectsInParts(const PictureInput& in);

/// Projects the discs of in in parts into discs (its buffer is reused as it stands, so
/// a repaint allocates nothing).
ProjectionSummary projectDiscsInParts(const PictureInput& in, const PictureFrame& frame, std::vector<Disc>& discs);

/// True when count discs go to surface as one batch.
bool drawsAsBatch(const DrawingSurface& surface, std::size_t count);

/// The fill colours of discs: per atom (the first atomCount atoms) when given, else
/// per species.
struct DiscFills {
  const Colour* species = nullptr;
  const Colour* atoms = nullptr;
  std::size_t atomCount = 0;
  Colour of(const Disc& d) const {
    const auto a = static_cast<std::size_t>(d.atom);
    return a < atomCount ? atoms[a] : species[d.species];
  }
};

/// Draws discs [first, last) with the per-species outline colours and the fills given,
/// as one batch when the surface takes batches and there are many, else one ellipse each.
void drawDiscs(DrawingSurface& surface, const std::vector<Disc>& discs, std::size_t first, std::size_t last, int ySign,
               const Colour* lineOf, const DiscFills& fills);
