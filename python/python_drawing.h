#pragma once
// zelto.render and zelto.picture: the atoms committed to a scene of their own as the
// command line commits a file's first frame, with the command line's options, then drawn
// by its writers, so that a file equals the command line's byte for byte. Each picture
// has its own scene: threads draw at once, with the interpreter lock released.

#include <pybind11/pybind11.h>

/// Declares render(), picture() and the Picture class on the module.
void declareDrawing(pybind11::module_& m);
