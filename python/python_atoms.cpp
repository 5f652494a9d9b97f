/*
 * Turns the atoms argument of a Python call into a shared PythonFrame. An existing frame passes
 * straight through; an object with chemical symbols and positions supplies its own species and
 * perhaps a cell; anything else is read as a position array with separate species. Shapes and
 * types are checked on the way, and a mismatch is thrown as a Python TypeError or ValueError.
 */
#include "python/python_atoms.h"

#include <string>

#include <pybind11/numpy.h>

namespace py = pybind11;

namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Written as Python prints a tuple: one dimension of 5 gives (5,) and two give (5, 3).
std::string shapeText(const py::array& a) {
  std::string text = "(";
  for (py::ssize_t d = 0; d < a.ndim(); ++d) text += (d ? ", " : "") + std::to_string(a.shape(d));
  return text + (a.ndim() == 1 ? ",)" : ")");
}

// The result is contiguous, row-major doubles, converted where needed, which is what lets the
// callers index data() directly.
Doubles numbers(py::handle value, const char* what) {
  Doubles a = Doubles::ensure(value);  // nothing, the error cleared, when value is no array of numbers
  if (!a)
    throw py::type_error(std::string(what) + " must be an array of numbers, not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
  return a;
}

void addAtoms(Frame& frame, py::handle positionsValue, py::handle speciesValue) {
  const Doubles positions = numbers(positionsValue, "positions");
  if (positions.ndim() != 2 || positions.shape(1) != 3)
    throw py::value_error("positions must have shape (N, 3), not " + shapeText(positions));
  // A str is itself a sequence, so without this test "CO" would pass as the two names "C" and "O".
  if (py::isinstance<py::str>(speciesValue) || !py::isinstance<py::sequence>(speciesValue))
    throw py::type_error("species must be a sequence of names, one per atom");
  const auto names = py::reinterpret_borrow<py::sequence>(speciesValue);
  const auto n = static_cast<std::size_t>(positions.shape(0));
  if (names.size() != n)
    throw py::value_error("species has " + std::to_string(names.size()) + " names for " + std::to_string(n) +
                          " positions");
  const double* p = positions.data();
  frame.x.reserve(n);
  frame.y.reserve(n);
  frame.z.reserve(n);
  frame.species.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    py::object name = names[i];
    if (!py::isinstance<py::str>(name))
      throw py::type_error("species[" + std::to_string(i) + "] must be a str, not " +
                           std::string(py::str(name.get_type().attr("__name__"))));
    // Row i starts at 3 * i, so atom 1 takes p[3], p[4] and p[5].
    frame.addAtom(p[3 * i], p[3 * i + 1], p[3 * i + 2], name.cast<std::string>());
  }
}

// A cell of three edge vectors (rows); none when they are all zero, as ASE keeps a
// structure without a cell.
void addCell(Frame& frame, py::handle cellValue, py::handle pbcValue) {
  if (cellValue.is_none()) return;
  const Doubles cell = numbers(py::module_::import("numpy").attr("asarray")(cellValue), "cell");
  if (cell.ndim() != 2 || cell.shape(0) != 3 || cell.shape(1) != 3)
    throw py::value_error("cell must have shape (3, 3), not " + shapeText(cell));
  const double* c = cell.data();
  bool any = false;
  for (int k = 0; k < 9; ++k) any = any || c[k] != 0.0;
  if (!any) return;
  Cell out;
  for (std::size_t k = 0; k < 3; ++k) {
    // Each row of the array is one edge vector: a takes c[0] to c[2], b takes c[3] to c[5], c
    // takes c[6] to c[8].
    out.a[k] = c[k];
    out.b[k] = c[3 + k];
    out.c[k] = c[6 + k];
  }
  if (!pbcValue.is_none()) {
    // Three flags set the axes one by one and a single flag sets all three. Any other size, or a
    // value that does not convert, leaves the flags Cell starts with.
    const auto pbc = py::array_t<bool, py::array::forcecast>::ensure(pbcValue);
    if (pbc && pbc.size() == 3)
      for (py::ssize_t k = 0; k < 3; ++k) out.periodic[static_cast<std::size_t>(k)] = pbc.data()[k];
    else if (pbc && pbc.size() == 1)
      out.periodic.fill(pbc.data()[0]);
  }
  frame.cell = out;
}

}  // namespace

std::shared_ptr<PythonFrame> frameOfAtoms(py::handle atoms, py::handle species) {
  if (py::isinstance<PythonFrame>(atoms)) {
    if (!species.is_none()) throw py::type_error("species is given with the atoms of a zelto.Frame");
    // The caller shares this frame with Python rather than getting a copy, so changes to it show
    // on both sides.
    return atoms.cast<std::shared_ptr<PythonFrame>>();
  }
  auto out = std::make_shared<PythonFrame>();
  // Testing for attributes accepts any object of this form without importing ASE.
  if (py::hasattr(atoms, "get_chemical_symbols") && py::hasattr(atoms, "positions")) {
    if (!species.is_none()) throw py::type_error("species is given with atoms that name their own");
    addAtoms(out->frame, atoms.attr("positions"), atoms.attr("get_chemical_symbols")());
    // A missing cell or pbc arrives as None, which addCell takes as nothing to set.
    addCell(out->frame, py::getattr(atoms, "cell", py::none()), py::getattr(atoms, "pbc", py::none()));
    return out;
  }
  if (species.is_none())
    throw py::type_error("atoms must be a zelto.Frame, an ASE Atoms or an (N, 3) array of positions with species");
  addAtoms(out->frame, atoms, species);
  return out;
}
