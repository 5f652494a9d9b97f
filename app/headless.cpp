#include "app/headless.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "model/element_colours.h"
#include "model/fit_all.h"
#include "model/open_data.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "render/save_as.h"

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
  const bool paramRead = !o.param || readParamCommand(*o.param, messages);
  print();
  if (!paramRead) return 1;
  const OpenDataResult opened = openDataFile(*o.dataFile);
  messages = opened.messages;
  if (opened.fitAllInstead) messages.push_back({MessageKind::Ownerless, "Notice !", kFitAllInsteadText});
  print();
  if (opened.outcome != OpenDataOutcome::Loaded) return 1;
  if (o.axes) scene().showAxes = 1;
  if (o.elementColours) colourByElement(scene());
  const ExportOptions options{o.picture, o.cull};
  int status = 0;
  for (const std::string& out : o.exports) {
    if (!saveAsByExtension(out, pictureInput(scene()), options, messages)) status = 1;
    print();
  }
  if (o.writeParam && !writeParamCommand(*o.writeParam, messages)) status = 1;
  print();
  return status;
}
