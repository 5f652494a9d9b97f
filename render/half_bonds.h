#pragma once
// Bonds among the atoms: each atom's half bonds are drawn just before its own disc, so
// that nearer atoms and their bonds cover farther ones. A half runs from the atom's
// centre towards its partner's image and stops half way; a bond to an atom of a hidden
// species is left out whole (a stick to nothing would only puzzle).

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "render/picture.h"

/// Adds the half bonds of in to picture.lines (its discs already projected with frame,
/// far first), moved by lineOffset; the lines stay in drawing order.
void addHalfBonds(const PictureInput& in, const PictureFrame& frame, double lineOffset, Picture& picture);

/// The same for a picture drawn in pixels as culling tells, leaving out the halves whose
/// every pixel a disc drawn after them paints over whole: the pixels stay the same.
void addVisibleHalfBonds(const PictureInput& in, const PictureFrame& frame, double lineOffset,
                         const PixelCulling& culling, Picture& picture);

/// The half bonds of a picture the pixel rasteriser draws (render/disc_raster.h), made
/// while it draws instead of as lines of the picture: each tile takes the halves of the
/// discs it composites, nearest first, and stops once its pixels are covered, so the
/// many a dense model hides are never made. The halves, their order and their pixels
/// are those addHalfBonds would make.
class RasterHalfBonds {
 public:
  /// The halves of in's bonds for picture's discs (projected with frame, far first),
  /// moved by lineOffset. Borrows in's arrays, which must outlive it.
  RasterHalfBonds(const PictureInput& in, const PictureFrame& frame, double lineOffset, const Picture& picture);

  /// True when no disc has a half.
  bool empty() const { return reach_.empty(); }

  /// How far from the centre of disc i, in x and in y, a pixel its halves touch may lie
  /// (0 when it has none).
  double reach(std::size_t disc) const { return reach_.empty() ? 0.0 : reach_[disc]; }

  /// The halves of disc i of picture (the picture this was made for) into lines, the
  /// last drawn first (lines is cleared first; its buffer is reused).
  void halvesOf(const Picture& picture, std::size_t disc, std::vector<Picture::Line>& lines) const;

 private:
  PictureInput in_;
  PictureFrame frame_;
  double lineOffset_ = 0.0;
  std::vector<int> start_, list_;  // the bonds of atom a: list_[start_[a] .. start_[a + 1])
  std::vector<double> reach_;      // per disc; empty without any half
};

/// Gives picture its half bonds: for the pixel rasteriser (culling by whole areas), as
/// RasterHalfBonds; for other pixels, the lines that can show; for the files, every one.
void addHalfBondsFor(const PictureInput& in, const PictureFrame& frame, double lineOffset,
                     const std::optional<PixelCulling>& culling, Picture& picture);

/// Does picture hold half bonds (as lines or for the rasteriser)?
bool hasHalfBonds(const Picture& picture);

/// The corners of a half bond drawn as a stick of its width: the middle's end, along one
/// side to the atom's end, across it and back along the other; nullopt for a stick of no
/// length or of a width that is not finite.
std::optional<std::array<PicturePoint, 4>> stickCorners(const Picture::Line& line);
