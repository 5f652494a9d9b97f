#pragma once
// zelto.read and zelto.Trajectory: frames of any format Zelto reads, one at a time,
// through the trajectory's frame index, with the interpreter lock released while the
// file is read.

#include <pybind11/pybind11.h>

/// Declares read() and the Trajectory class on the module.
void declareReading(pybind11::module_& m);
