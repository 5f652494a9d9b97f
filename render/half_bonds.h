#pragma once
// Bonds among the atoms: each atom's half bonds are drawn just before its own disc, so
// that nearer atoms and their bonds cover farther ones. A half runs from the atom's
// centre towards its partner's image and stops half way; a bond to an atom of a hidden
// species is left out whole (a stick to nothing would only puzzle).

#include <array>
#include <optional>

#include "render/picture.h"

/// Adds the half bonds of in to picture.lines (its discs already projected with frame,
/// far first), moved by lineOffset; the lines stay in drawing order.
void addHalfBonds(const PictureInput& in, const PictureFrame& frame, double lineOffset, Picture& picture);

/// The same for a picture drawn in pixels as culling tells, leaving out the halves whose
/// every pixel a disc drawn after them paints over whole: the pixels stay the same.
void addVisibleHalfBonds(const PictureInput& in, const PictureFrame& frame, double lineOffset,
                         const PixelCulling& culling, Picture& picture);

/// Does picture hold half bonds?
bool hasHalfBonds(const Picture& picture);

/// The corners of a half bond drawn as a stick of its width: the middle's end, along one
/// side to the atom's end, across it and back along the other; nullopt for a stick of no
/// length or of a width that is not finite.
std::optional<std::array<PicturePoint, 4>> stickCorners(const Picture::Line& line);
