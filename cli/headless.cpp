#include "cli/headless.h"

#include <cstdio>
#include <new>
#include <string>

#include "cli/command_line.h"
#include "cli/headless_frames.h"
#include "paramfile/param_file.h"

namespace {

// Runs a step; running out of memory in it is the message "Not enough memory to read
// NAME." and a failure (the outputs catch their own, naming the output instead).
bool withMemory(const std::string& path, Messages& messages, const std::function<bool()>& step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    const std::size_t slash = path.find_last_of('/');
    messages.push_back({MessageKind::Ownerless, "Warning !",
                        "Not enough memory to read " + path.substr(slash == std::string::npos ? 0 : slash + 1) + "."});
    return false;
  }
}

}  // namespace

int runHeadless(int argc, char** argv) {
  CommandLine o;
  if (const std::string problem = parseCommandLine(argc, argv, o); !problem.empty()) {
    std::fputs(("zelto: " + problem + "\n").c_str(), stderr);
    std::fputs(usageText().c_str(), stderr);
    return 2;
  }
  if (o.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::fputs((versionText() + "\n").c_str(), stdout);
    return 0;
  }
  // The same steps as the window's commands after their dialogs; their messages
  // arrive on standard error as "CAPTION: TEXT" lines.
  Messages messages;
  const auto print = [&messages] {
    for (const Message& m : messages) std::fputs((messageLine(m) + "\n").c_str(), stderr);
    messages.clear();
  };
  const bool paramRead =
      !o.param || withMemory(*o.param, messages, [&] { return readParamCommand(*o.param, messages); });
  print();
  if (!paramRead) return 1;
  int status = 1;
  withMemory(*o.dataFile, messages, [&] {
    status = loadFramesAndWrite(o, messages, print, [&print](const std::string& line) {
      print();
      std::fputs((line + "\n").c_str(), stderr);
    });
    return true;
  });
  print();
  return status;
}
