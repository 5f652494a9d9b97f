#pragma once
// The outputs with frames of their own (PostScript, metafile, Ngraph, the printed
// page): each one's canvas, and the raster and outline by which its hidden atoms are
// found, in one place for its writer and for leaving out hidden atoms.

#include "render/disc_outline.h"
#include "render/hidden_discs.h"
#include "render/picture.h"

enum class ClassicOutput { PostScript, Emf, Ngraph, PrintPage };

struct ClassicLayout {
  PictureCanvas canvas;
  CoverageRaster raster;  ///< 4000 cells across the picture square
  OutlineRule outline;    ///< the outline as the writer draws it
};

ClassicLayout classicLayout(const PictureInput& in, ClassicOutput output);

/// The picture of in as output draws it; with leaveOutHidden, without the discs that
/// later ones cover in that output (leftOut, when given, receives how many).
Picture classicPicture(const PictureInput& in, ClassicOutput output, bool leaveOutHidden, int* leftOut = nullptr);
