#pragma once
// The module's errors and warnings: zelto.FormatError for a file whose content cannot be
// read, OSError for a file that cannot be opened, Python warnings for the notices.

#include <stdexcept>
#include <string>

#include <pybind11/pybind11.h>

#include "model/message.h"

/// Raised as zelto.FormatError (a ValueError) with the message naming file, frame and line.
struct FormatFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Raised as OSError with the text.
struct FileFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Registers zelto.FormatError and the translation of the faults above.
void declareErrors(pybind11::module_& m);

/// Throws FileFault naming path when it cannot be opened for reading.
void requireReadable(const std::string& path);

/// Gives each message as a Python UserWarning ("CAPTION: TEXT"); the GIL must be held.
void warnAll(const Messages& messages);
