#pragma once
// Save as: the save dialog, then the writer chosen by the file name's extension.

#include <string>

/// The message for a name whose extension is none of emf, eps, ps, ngp.
std::string unknownFileTypeText(const std::string& path);

/// Shows the dialog and writes the chosen file; an unknown extension gets a message.
/// True when a file was written.
bool saveAsCommand();
