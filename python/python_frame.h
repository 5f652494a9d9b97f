#pragma once
// A frame as the module hands it to Python: the frame as read, and whether it came from
// a native atom file (which the command line commits and colours otherwise).

#include <memory>
#include <optional>
#include <string>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "model/atom_file.h"
#include "model/frame.h"

struct PythonFrame {
  Frame frame;
  bool native = false;
  AtomLoadResult nativeRead;                       ///< what reading the native atom file found
  std::string source;                              ///< the file's name, "" when the atoms came from Python
  std::optional<pybind11::object> positionsCache;  ///< the (N, 3) array, made once
};

/// Declares the Frame class on the module.
void declareFrame(pybind11::module_& m);
