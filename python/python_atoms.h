#pragma once
// The atoms a picture is drawn of, as Python gives them: a zelto.Frame, anything shaped
// like an ASE Atoms (positions, get_chemical_symbols(), cell, pbc; ASE is not imported),
// or an (N, 3) array of positions with a list of N species names.

#include <memory>

#include <pybind11/pybind11.h>

#include "python/python_frame.h"

/// The frame of atoms (species: None unless atoms are bare positions). Raises TypeError
/// or ValueError, naming what is wrong, for input of another kind or shape.
std::shared_ptr<PythonFrame> frameOfAtoms(pybind11::handle atoms, pybind11::handle species);
