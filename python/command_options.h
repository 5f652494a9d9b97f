#pragma once
// The drawing options of the Python module, read by the command line's own parser: the
// same names (an underscore for the command line's dash), the same checks and the same
// messages. The module's one tie to the command line's files.

#include <string>
#include <vector>

#include "cli/command_line.h"

/// Reads options given as command-line arguments (without the program name or a data
/// file). "" or the problem, as the command line words it ("--size wants ...").
std::string readDrawingArguments(const std::vector<std::string>& arguments, CommandLine& options);
