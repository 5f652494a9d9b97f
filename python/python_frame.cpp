/*
 * Shows a PythonFrame to Python through read-only properties. Positions, species and cell are
 * built as new Python objects from the C++ frame, while quantities are numpy views straight into
 * its vectors. Those views hold the Python Frame object as their base, so the vectors last as long
 * as an array looks at them. Only positions are cached, in the PythonFrame itself; species, cell
 * and quantities are made afresh at each access.
 */
#include "python/python_frame.h"

#include <cstdint>

namespace py = pybind11;

namespace {

// (N, 3) float64, filled from the frame's three coordinate arrays: the frame keeps x, y
// and z apart, so this one array is a copy.
py::array_t<double> positionsOf(const Frame& f) {
  const auto n = static_cast<py::ssize_t>(f.atomCount());
  py::array_t<double> a({n, py::ssize_t{3}});
  double* out = a.mutable_data();
  for (py::ssize_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    out[3 * i] = f.x[k];
    out[3 * i + 1] = f.y[k];
    out[3 * i + 2] = f.z[k];
  }
  return a;
}

// One str per name, shared by every atom of the species.
py::list speciesOf(const Frame& f) {
  std::vector<py::str> names;
  names.reserve(f.names.size());
  for (const std::string& name : f.names) names.emplace_back(name);
  py::list out(f.atomCount());
  for (std::size_t i = 0; i < f.atomCount(); ++i) {
    // With names Si, O and species 0, 1, 1 the list is Si, O, O, both O entries being one object.
    // The species index is not checked here, so it must lie within names.
    PyObject* name = names[static_cast<std::size_t>(f.species[i])].ptr();
    // PyList_SET_ITEM takes over a reference, and names gives up its own at the end, so each slot
    // needs one of its own.
    Py_INCREF(name);
    PyList_SET_ITEM(out.ptr(), static_cast<py::ssize_t>(i), name);
  }
  return out;
}

py::object cellOf(const Frame& f) {
  if (!f.cell) return py::none();
  py::array_t<double> a({py::ssize_t{3}, py::ssize_t{3}});
  double* out = a.mutable_data();
  // Each edge becomes a row: the z component of b lands in out[5].
  const std::array<double, 3>* edges[3] = {&f.cell->a, &f.cell->b, &f.cell->c};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[3 * r + c] = (*edges[r])[static_cast<std::size_t>(c)];
  return a;
}

// A read-only view of values the frame holds (no copy); the array keeps owner, the
// Python frame, alive.
template <class T>
py::array_t<T> viewOf(const std::vector<T>& values, py::handle owner) {
  py::array_t<T> a({static_cast<py::ssize_t>(values.size())}, {static_cast<py::ssize_t>(sizeof(T))}, values.data(),
                   owner);
  // Without this, Python could write into the frame's own vectors through the view.
  py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return a;
}

// The numeric columns of frames whose readers keep them by the file's names.
template <class F>
void addColumns(const F& frame, py::dict& out, py::handle owner) {
  // A frame type without named columns compiles to no code here; discarding the branch that way
  // works only in a template.
  if constexpr (requires {
                  frame.quantities.names;
                  frame.quantities.columns;
                }) {
    // A column shorter or longer than the atom list is left out.
    for (std::size_t k = 0; k < frame.quantities.names.size(); ++k)
      if (frame.quantities.columns[k].size() == frame.atomCount())
        out[py::str(frame.quantities.names[k])] = viewOf(frame.quantities.columns[k], owner);
  }
}

// The file's own per-atom values by name: its ids, and its numeric columns.
py::dict quantitiesOf(const PythonFrame& self, py::handle owner) {
  py::dict out;
  if (!self.frame.identity.ids.empty()) out["id"] = viewOf(self.frame.identity.ids, owner);
  // Columns go in after the ids, so a column named "id" takes the place of the ids.
  addColumns(self.frame, out, owner);
  return out;
}

}  // namespace

void declareFrame(py::module_& m) {
  py::class_<PythonFrame, std::shared_ptr<PythonFrame>>(m, "Frame",
                                                        "One set of atoms as read from a file or given from Python.")
      .def("__len__", [](const PythonFrame& self) { return self.frame.atomCount(); })
      .def_property_readonly(
          "positions",
          [](PythonFrame& self) {
            // Later reads return this same array, so what Python writes into it stays visible
            // there but does not reach the frame.
            if (!self.positionsCache) self.positionsCache = positionsOf(self.frame);
            return *self.positionsCache;
          },
          "Positions, a float64 array of shape (N, 3) (a copy made on first use, then shared).")
      .def_property_readonly(
          "species", [](const PythonFrame& self) { return speciesOf(self.frame); }, "Each atom's species name.")
      .def_property_readonly(
          "cell", [](const PythonFrame& self) { return cellOf(self.frame); },
          "The cell's edge vectors as rows of a (3, 3) array, or None.")
      .def_property_readonly(
          "pbc",
          [](const PythonFrame& self) -> py::object {
            if (!self.frame.cell) return py::none();
            const auto& p = self.frame.cell->periodic;
            return py::make_tuple(p[0], p[1], p[2]);
          },
          "Whether the cell repeats along each edge, or None without a cell.")
      .def_property_readonly(
          "quantities", [](py::object self) { return quantitiesOf(self.cast<const PythonFrame&>(), self); },
          "The file's per-atom values by name, as numpy arrays (views, no copy).")
      .def_property_readonly("source", [](const PythonFrame& self) { return self.source; })
      .def("__repr__", [](const PythonFrame& self) {
        return "<zelto.Frame of " + std::to_string(self.frame.atomCount()) + " atoms" +
               (self.source.empty() ? std::string() : " from " + self.source) + ">";
      });
}
