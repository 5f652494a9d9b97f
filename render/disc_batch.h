#pragma once
// Large pictures on surfaces that draw batches: the atoms projected in parts at once,
// then drawn in one call. The same discs, figures, order and summary as one pass of
// forEachDisc and one ellipse() per disc.

#include <optional>
#include <vector>

#include "render/drawing_surface.h"
#include "render/projection.h"

/// The box and colours of a disc; nothing for an atom projected beyond the int range,
/// which cannot be drawn.
std::optional<EllipseFigure> discFigure(const PictureInput& in, const Disc& d, int ySign);

/// True when the picture of in goes to surface as one batch.
bool drawsAsBatch(const DrawingSurface& surface, const PictureInput& in);

/// Projects and draws the discs of in as one batch; keep, when given, receives the
/// discs (its buffer is reused as it stands, so a repaint allocates nothing).
ProjectionSummary drawDiscBatch(DrawingSurface& surface, const PictureInput& in, const PictureFrame& frame, int ySign,
                                std::vector<Disc>* keep);
