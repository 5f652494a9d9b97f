#pragma once
// "Leave out hidden atoms" for the classic outputs: the input of a picture whose draw
// order skips the atoms hidden in that output's own frame and outline, so that its
// writer, unchanged, leaves them out.

#include <vector>

#include "render/projection.h"

/// The outputs with frames of their own.
enum class ClassicOutput { PostScript, Emf, Ngraph, PrintPage };

class InputWithoutHidden {
 public:
  InputWithoutHidden(const PictureInput& in, ClassicOutput output);
  const PictureInput& input() const { return input_; }
  /// How many atoms were left out.
  int leftOut() const { return leftOut_; }

 private:
  std::vector<int> drawOrder_;
  PictureInput input_;
  int leftOut_ = 0;
};
