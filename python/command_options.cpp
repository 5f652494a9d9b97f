#include "python/command_options.h"

std::string readDrawingArguments(const std::vector<std::string>& arguments, CommandLine& options) {
  // A stand-in data file completes the command line; the atoms come from Python.
  std::vector<const char*> argv{"zelto"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back("atoms");
  return parseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
}
