/*
 * Carries C++ faults and messages over to Python as exceptions and warnings.
 */
#include <pybind11/pybind11.h>

#include "python/python_errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/safe_file_writer.h"

namespace py = pybind11;

void declareErrors(py::module_& m) {
  // Static, because the captureless translator below uses it after this function returns.
  static py::exception<FormatFault> formatError(m, "FormatError", PyExc_ValueError);
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const FormatFault& e) {
      PyErr_SetString(formatError.ptr(), e.what());
    } catch (const FileFault& e) {
      PyErr_SetString(PyExc_OSError, e.what());
    }
  });
}

void requireReadable(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    // Saved at once, before building the text can change errno.
    const int error = errno;
    throw FileFault(path + ": " + errorText(error));
  }
  std::fclose(f);
}

void warnAll(const Messages& messages) {
  // Under an "error" warnings filter the first message raises and the rest are not given.
  for (const Message& message : messages)
    if (PyErr_WarnEx(PyExc_UserWarning, messageLine(message).c_str(), 1) != 0) throw py::error_already_set();
}
