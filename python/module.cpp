// The Python module "zelto": frames of the formats Zelto reads as numpy arrays, and
// pictures drawn as the command line draws them.

#include <pybind11/pybind11.h>

#include "python/python_drawing.h"
#include "python/python_errors.h"
#include "python/python_frame.h"
#include "python/python_reading.h"

PYBIND11_MODULE(zelto, m) {
  m.doc() = "Zelto: read atom files into numpy arrays and draw pictures as the command line draws them.";
  declareErrors(m);
  declareFrame(m);
  declareReading(m);
  declareDrawing(m);
  m.attr("__version__") = ZELTO_VERSION;
}
