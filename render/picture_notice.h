#pragma once
// What a picture leaves out of the atoms it was given, and the notice that says so: an
// empty picture, or atoms at or behind the eye, is never passed over in silence.

#include <string>

#include "render/projection.h"

/// The atoms of a picture by what became of them.
struct PictureShortfall {
  int loaded = 0;           ///< atoms the picture was given (lastAtom + 1)
  int shown = 0;            ///< of those, of shown species
  int behindEye = 0;        ///< of the shown, at or behind the eye (no true place in the picture)
  int noPlace = 0;          ///< of the shown, with coordinates that are no numbers
  bool anyVisible = false;  ///< a circle of an atom in front of the eye is on the picture
};

/// For the picture of in drawn with frame into the area [left, right] x [top, bottom]
/// (either order) of the frame's units; drawn holds its discs.
PictureShortfall pictureShortfall(const PictureInput& in, const PictureFrame& frame, const Projection& drawn,
                                  double left, double top, double right, double bottom);

/// The same for the square of the files and the printed page.
PictureShortfall pictureShortfall(const PictureInput& in);

/// The notice for a shortfall: "" when at least one circle is on the picture and every
/// shown atom is in front of the eye at a place.
std::string pictureNotice(const PictureShortfall& s);
