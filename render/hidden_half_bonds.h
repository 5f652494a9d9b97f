#pragma once
// Hidden half bonds: those every part of which the discs drawn after them paint over.
// The files that leave out hidden discs leave these out with them: in a dense model
// many half bonds lie under their own disc and the nearer ones.
//
// The test is the hidden discs' coverage raster, filled from the nearest disc to the
// farthest (a cell counts once it lies wholly inside one later disc's fill, shrunk by the
// raster's margins and the drawing's reach); a half bond is hidden when every cell its
// stick, grown by a margin, touches is covered. Sticks cover nothing here, so a bond
// behind another bond is kept.

#include <vector>

#include "render/hidden_discs.h"
#include "render/picture.h"

/// How far the drawing of a picture may stray from its exact figures.
struct DrawnReach {
  double discShrink = 0.0;      ///< the part of a disc's rim that may stay unpainted
  double lineGrow = 0.0;        ///< how far a stick may paint beyond its exact rectangle
  double capOfHalfWidth = 0.0;  ///< ends reaching this much of the half width beyond the stick (square caps: 1)
};

/// For each line of picture (in drawing order), whether it is a half bond hidden by the
/// discs drawn after it on raster, each disc drawn as outline tells. Other lines are
/// never hidden.
std::vector<char> hiddenHalfBonds(const Picture& picture, const CoverageRaster& raster, OutlineRule outline,
                                  DrawnReach reach);

/// Removes the lines marked in drop (one entry per line), keeping the order of the others.
void dropLines(Picture& picture, const std::vector<char>& drop);
