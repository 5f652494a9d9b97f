#include "app/headless.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/open_data.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "render/save_as.h"

namespace {

constexpr const char* kUsage =
    "usage: zelto [--param IN.zlp] [--axes] [--export OUT]... [--write-param OUT.zlp] DATAFILE\n"
    "  --param IN.zlp         read a parameter file before the data\n"
    "  --axes                 draw the coordinate axes\n"
    "  --export OUT           write the picture; OUT ends in .emf, .eps, .ps or .ngp (repeatable)\n"
    "  --write-param OUT.zlp  write the parameter file\n";

struct Options {
  std::string param, writeParam, dataFile;
  bool hasParam = false, hasWriteParam = false, hasDataFile = false, axes = false, help = false;
  std::vector<std::string> exports;
};

int usageError(const std::string& problem) {
  std::fputs(("zelto: " + problem + "\n").c_str(), stderr);
  std::fputs(kUsage, stderr);
  return 2;
}

// Fills options; returns an empty string or the usage problem.
std::string parse(int argc, char** argv, Options& o) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!isOption) {
      if (o.hasDataFile) return "more than one data file: " + arg;
      o.dataFile = arg;
      o.hasDataFile = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--axes") {
      o.axes = true;
    } else if (arg == "--param" || arg == "--export" || arg == "--write-param") {
      if (i + 1 >= argc) return arg + " needs a file name";
      const std::string value = argv[++i];
      if (arg == "--export") {
        o.exports.push_back(value);
      } else if (arg == "--param") {
        if (o.hasParam) return "--param given twice";
        o.param = value;
        o.hasParam = true;
      } else {
        if (o.hasWriteParam) return "--write-param given twice";
        o.writeParam = value;
        o.hasWriteParam = true;
      }
    } else {
      return "unknown option " + arg;
    }
  }
  if (o.help) return "";
  if (!o.hasDataFile) return "no data file given";
  for (const std::string& out : o.exports)
    if (exportKindForFileName(out) == ExportKind::Unknown)
      return "unsupported export file type: " + out + " (use .emf, .eps, .ps or .ngp)";
  return "";
}

}  // namespace

bool wantsHeadless(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--", 2) == 0) return true;
  return false;
}

int runHeadless(int argc, char** argv) {
  Options o;
  if (const std::string problem = parse(argc, argv, o); !problem.empty()) return usageError(problem);
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The same steps as the window's commands after their dialogs; their messages
  // arrive on standard error as "CAPTION: TEXT" lines.
  Messages messages;
  const auto print = [&messages] {
    for (const Message& m : messages) std::fputs((messageLine(m) + "\n").c_str(), stderr);
    messages.clear();
  };
  const bool paramRead = !o.hasParam || readParamCommand(o.param, messages);
  print();
  if (!paramRead) return 1;
  const OpenDataResult opened = openDataFile(o.dataFile);
  messages = opened.messages;
  print();
  if (opened.outcome != OpenDataOutcome::Loaded) return 1;
  if (o.axes) scene().showAxes = 1;
  int status = 0;
  for (const std::string& out : o.exports) {
    if (!saveAsByExtension(out, messages)) status = 1;
    print();
  }
  if (o.hasWriteParam && !writeParamCommand(o.writeParam, messages)) status = 1;
  print();
  return status;
}
