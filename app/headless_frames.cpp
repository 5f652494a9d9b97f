#include "app/headless_frames.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "formats/format_registry.h"
#include "formats/trajectory.h"
#include "formats/xyz.h"
#include "model/commit_frame.h"
#include "model/element_colours.h"
#include "model/fit_all.h"
#include "model/geometry.h"
#include "model/hidden_species.h"
#include "model/open_data.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "render/picture_notice.h"
#include "render/save_as.h"

namespace {

void warn(Messages& messages, std::string text) {
  messages.push_back({MessageKind::Ownerless, "Warning !", std::move(text)});
}

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The outputs of one frame, once it is in the scene. frame is the frame as read, for
// the extended XYZ outputs. False when any of them failed.
bool writeOutputs(const CommandLine& o, std::size_t number, const Frame& frame, Messages& messages,
                  const std::function<void()>& show) {
  SceneState& s = scene();
  if (o.axes) s.showAxes = 1;
  if (o.elementColours) colourByElement(s);
  if (o.cell && s.cell) s.showCell = 1;
  // A picture that leaves atoms out is never written in silence.
  const bool anyPicture =
      std::any_of(o.exports.begin(), o.exports.end(), [](const std::string& out) { return !isXyzFileName(out); });
  if (anyPicture) {
    const std::string notice = pictureNotice(pictureShortfall(pictureInput(s)));
    if (!notice.empty()) messages.push_back({MessageKind::Ownerless, "Notice !", notice});
    show();
  }
  bool ok = true;
  NumberedName name;
  const ExportOptions options{o.picture, o.cull};
  for (const std::string& out : o.exports) {
    readNumberedName(out, name);  // checked when the arguments were read
    const std::string path = nameForFrame(name, number);
    const bool written = isXyzFileName(path) ? writeXyzFile(path, frame, messages)
                                             : saveAsByExtension(path, pictureInput(s), options, messages);
    ok = ok && written;
    show();
  }
  if (o.writeParam) {
    readNumberedName(*o.writeParam, name);
    ok = writeParamCommand(nameForFrame(name, number), messages) && ok;
    show();
  }
  return ok;
}

bool wantsXyz(const CommandLine& o) {
  for (const std::string& out : o.exports)
    if (isXyzFileName(out)) return true;
  return false;
}

// After the file's first frame is in the scene: names given to --hide that it lacks are
// said, and --fit is applied once, so a series of frames keeps one view.
void afterFirstLoad(const CommandLine& o, Messages& messages) {
  for (const std::string& name : unknownHiddenSpecies(scene()))
    messages.push_back({MessageKind::Ownerless, "Notice !", "--hide " + name + ": the data file has no such species."});
  if (o.fit && fitAllAtoms(scene()).applied) updateGeometry();
}

// The native atom file: one frame, read and committed as the window opens it.
int nativeFile(const CommandLine& o, Messages& messages, const std::function<void()>& show) {
  if (o.frames.first > 1) {
    warn(messages, fileNameOf(*o.dataFile) + " (atom file): there is no frame " + std::to_string(o.frames.first) +
                       "; the file holds one frame.");
    show();
    return 1;
  }
  AtomFileRead read = readDataFile(*o.dataFile, SpeciesNameTable::of(scene()));
  std::optional<Frame> asRead;
  if (wantsXyz(o) && read.result.opened) asRead = read.frame;
  const OpenDataResult opened = commitDataFile(scene(), read);
  messages = opened.messages;
  if (opened.fitAllInstead) messages.push_back({MessageKind::Ownerless, "Notice !", kFitAllInsteadText});
  if (opened.outcome == OpenDataOutcome::Loaded) afterFirstLoad(o, messages);
  show();
  if (opened.outcome != OpenDataOutcome::Loaded) return 1;
  return writeOutputs(o, 1, asRead ? *asRead : Frame{}, messages, show) ? 0 : 1;
}

}  // namespace

int loadFramesAndWrite(const CommandLine& o, Messages& messages, const std::function<void()>& show) {
  hideSpeciesNamed(scene(), o.hide);
  const FormatId format = o.format ? *formatByName(*o.format) : detectFileFormat(*o.dataFile);
  if (format == FormatId::Native) return nativeFile(o, messages, show);

  std::unique_ptr<Trajectory> trajectory = Trajectory::open(*o.dataFile, format, messages);
  show();
  if (!trajectory) return 1;
  int status = 0;
  bool loaded = false;     // a frame is in the scene
  bool problemShown = false;
  const bool keepAsRead = wantsXyz(o);
  for (std::size_t number = o.frames.first; !o.frames.last || number <= *o.frames.last; number += o.frames.step) {
    // Index only as far as this frame: a long trajectory is not scanned for its first.
    if (!trajectory->indexComplete())
      trajectory->buildIndex({}, [&] { return trajectory->frameCount() >= number; });
    if (trajectory->frameCount() < number) {
      const std::optional<Message> problem = trajectory->indexProblem();
      if (problem && !problemShown) {
        messages.push_back(*problem);
        problemShown = true;
        status = 1;
      } else if (!problem && o.frames.last) {
        warn(messages, fileNameOf(*o.dataFile) + " (" + std::string(formatInfo(format).title) + "): there is no frame " +
                           std::to_string(number) + "; the file holds " + std::to_string(trajectory->frameCount()) +
                           (trajectory->frameCount() == 1 ? " frame." : " frames."));
        status = 1;
      }
      show();
      break;
    }
    Frame frame;
    if (!trajectory->readFrame(number - 1, frame, messages)) {
      status = 1;
      show();
      continue;
    }
    std::optional<Frame> asRead;
    if (keepAsRead) asRead = frame;
    CommitResult commit = commitFrame(scene(), frame, loaded ? FrameSource::NextFrame : FrameSource::NewFile);
    messages.insert(messages.end(), commit.messages.begin(), commit.messages.end());
    if (commit.fitAllInstead) messages.push_back({MessageKind::Ownerless, "Notice !", kFitAllInsteadText});
    if (commit.outcome == CommitOutcome::TooFewAtoms) {
      show();
      status = 1;
      continue;
    }
    if (!loaded) afterFirstLoad(o, messages);
    show();
    loaded = true;
    if (!writeOutputs(o, number, asRead ? *asRead : Frame{}, messages, show)) status = 1;
  }
  // What ended the scan early is said also when the frames asked for came before it.
  if (!problemShown && trajectory->indexComplete())
    if (const std::optional<Message> problem = trajectory->indexProblem()) {
      messages.push_back(*problem);
      show();
    }
  return loaded ? status : 1;
}
