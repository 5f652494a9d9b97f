#pragma once
// The drawing options of the Python module, read by the command line's own parser: the
// same names (an underscore for the command line's dash), the same checks and the same
// messages. Each keyword becomes the command line's argument; the parser does the rest.

#include <pybind11/pybind11.h>

#include "cli/command_line.h"

/// The options of function's keywords. An unknown keyword or a value of the wrong type
/// raises TypeError, a value the command line refuses ValueError with its message.
CommandLine drawingOptions(const char* function, const pybind11::kwargs& kwargs);
