/*
 * Parses the arguments, answers help and version at once, then reads the parameter file and passes
 * the frames on to loadFramesAndWrite. The steps share one message list, which print empties onto
 * standard error.
 */
#include "app/headless.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/headless_frames.h"
#include "paramfile/param_file.h"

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
    // Without this the next call would print the same messages again.
    messages.clear();
  };
  // Without --param the read is skipped and counts as success.
  const bool paramRead = !o.param || readParamCommand(*o.param, messages);
  print();
  if (!paramRead) return 1;
  const int status = loadFramesAndWrite(o, messages, print, [&print](const std::string& line) {
    // Waiting messages go out first, so the line follows what was reported before it.
    print();
    std::fputs((line + "\n").c_str(), stderr);
  });
  print();
  return status;
}
