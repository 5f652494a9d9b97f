#include "cli/headless_frames.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#ifdef __GLIBC__
#endif
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "formats/format_registry.h"
#include "formats/trajectory.h"
#include "formats/xyz.h"
#include "model/atom_filter.h"
#include "model/commit_frame.h"
#include "model/element_colours.h"
#include "model/fit_all.h"
#include "model/geometry.h"
#include "model/visibility.h"
#include "model/open_data.h"
#include "model/scene_colours.h"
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

// Runs the writer of the output at path: running out of memory fails that output alone,
// with a message, and the memory it held is free again for the next.
bool writeOne(const std::string& path, Messages& messages, const std::function<bool()>& write) {
  try {
    return write();
  } catch (const std::bad_alloc&) {
    warn(messages, "Not enough memory to write " + fileNameOf(path) + ".");
    return false;
  }
}

// The names of the outputs of frame number, exports first, then the parameter file.
std::vector<std::string> outputNames(const CommandLine& o, std::size_t number) {
  std::vector<std::string> names;
  NumberedName name;
  for (const std::string& out : o.exports) {
    readNumberedName(out, name);  // checked when the arguments were read
    names.push_back(nameForFrame(name, number));
  }
  if (o.writeParam) {
    readNumberedName(*o.writeParam, name);
    names.push_back(nameForFrame(name, number));
  }
  return names;
}

// Which of names are left alone: with --skip-existing, those that exist.
std::vector<bool> outputsKept(const CommandLine& o, const std::vector<std::string>& names) {
  std::vector<bool> kept(names.size(), false);
  if (!o.skipExisting) return kept;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::error_code error;
    kept[i] = std::filesystem::exists(names[i], error);
  }
  return kept;
}

bool allKept(const std::vector<bool>& kept) {
  return !kept.empty() && std::all_of(kept.begin(), kept.end(), [](bool k) { return k; });
}

// "frame 12 of 500: out_0012.png, view_0012.zlp (exists)": the frame's place in the
// selection and the selection's size.
std::string progressLine(std::size_t place, std::size_t total, const std::vector<std::string>& names,
                         const std::vector<bool>& kept) {
  std::string line = "frame " + std::to_string(place) + " of " + std::to_string(total);
  for (std::size_t i = 0; i < names.size(); ++i)
    line += (i == 0 ? ": " : ", ") + names[i] + (kept[i] ? " (exists)" : "");
  return line;
}

// What the options change in the scene for each frame, drawn or not, so that a frame
// is drawn the same whichever frames were drawn before it. A file of another format has
// its elements' colours from its first load (or the --param file's): --element-colours
// changes the native atom file alone.
void prepareScene(const CommandLine& o, bool nativeFormat) {
  SceneState& s = scene();
  if (o.axes) s.showAxes = 1;
  if (o.elementColours && nativeFormat) colourByElement(s);
  if (o.cell && s.cell) s.showCell = 1;
}

// The outputs of one frame, once it is in the scene, except the kept ones. frame is the
// frame as read, for the extended XYZ outputs. False when any of them failed.
bool writeOutputs(const CommandLine& o, bool nativeFormat, std::size_t number, const Frame& frame,
                  const std::vector<bool>& kept, Messages& messages, const std::function<void()>& show) {
  SceneState& s = scene();
  prepareScene(o, nativeFormat);
  const std::vector<std::string> names = outputNames(o, number);
  // A picture that leaves atoms out is never written in silence.
  bool anyPicture = false;
  for (std::size_t i = 0; i < o.exports.size(); ++i) anyPicture = anyPicture || (!kept[i] && !isXyzFileName(names[i]));
  if (anyPicture) {
    const std::string notice = pictureNotice(pictureShortfall(pictureInput(s)));
    if (!notice.empty()) messages.push_back({MessageKind::Ownerless, "Notice !", notice});
    show();
  }
  bool ok = true;
  const ExportOptions options{o.picture, o.cull};
  for (std::size_t i = 0; i < o.exports.size(); ++i) {
    if (kept[i]) continue;
    const std::string& path = names[i];
    const bool written = writeOne(path, messages, [&] {
      return isXyzFileName(path) ? writeXyzFile(path, frame, messages)
                                 : saveAsByExtension(path, pictureInput(s), options, messages);
    });
    ok = ok && written;
    show();
  }
  if (o.writeParam && !kept.back()) {
    ok = writeOne(names.back(), messages, [&] { return writeParamCommand(names.back(), messages); }) && ok;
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

// Leaves out the atoms --select and --slab leave out. False, with the message, when the
// expression names what the frame lacks: a usage problem, nothing is drawn.
bool filterAtoms(const CommandLine& o, Frame& frame, Messages& messages) {
  const std::optional<ExpressionError> error = applyAtomFilter(o.atoms, frame);
  if (!error) return true;
  messages.push_back(
      {MessageKind::Ownerless, "zelto", "--select '" + o.atoms.select->source + "': " + error->describe()});
  return false;
}

// The exit status of a usage problem.
constexpr int kUsageStatus = 2;

// Colours the scene's atoms as --colour-by asks, over --colour-range or else over the
// range of the first frame coloured, which range keeps for the frames after it (their
// colours then compare). False, with the message, when the
// quantity names what the frame lacks: a usage problem, nothing is drawn. The notice of
// atoms without a finite value goes to notices.
bool colourAtoms(const CommandLine& o, std::optional<ColourRange>& range, Messages& messages, Messages& notices) {
  if (!o.colourBy) return true;
  if (!range) range = o.colourRange;
  AtomColours colours;
  SceneState& s = scene();
  if (const auto error =
          colourSceneAtoms(s, *o.colourBy, o.colourMap.value_or(ColourMap::Viridis), range, !o.noLegend, colours)) {
    // The error lists the names the frame has.
    messages.push_back(
        {MessageKind::Ownerless, "zelto", "--colour-by '" + o.colourBy->source + "': " + error->describe()});
    return false;
  }
  range = colours.range;
  if (colours.notFinite > 0)
    notices.push_back({MessageKind::Ownerless, "Notice !", notFiniteNotice(o.colourBy->source, colours.notFinite)});
  return true;
}

// The native atom file: one frame, read and committed as the window opens it.
int nativeFile(const CommandLine& o, Messages& messages, const std::function<void()>& show, const ProgressLine& line) {
  if (o.frames.first > 1) {
    warn(messages, fileNameOf(*o.dataFile) + " (atom file): there is no frame " + std::to_string(o.frames.first) +
                       "; the file holds one frame.");
    show();
    return 1;
  }
  std::vector<bool> kept(outputNames(o, 1).size(), false);
  if (o.batch()) {
    if (o.taskCount && taskBlock(1, *o.taskIndex, *o.taskCount).count == 0) return 0;
    kept = outputsKept(o, outputNames(o, 1));
    line(progressLine(1, 1, outputNames(o, 1), kept));
    if (allKept(kept)) return 0;
  }
  AtomFileRead read = readDataFile(*o.dataFile, SpeciesNameTable::of(scene()));
  if (read.result.opened && !o.atoms.empty()) {
    if (!filterAtoms(o, read.frame, messages)) {
      show();
      return kUsageStatus;
    }
    read.meanNearest.reset();  // measured on the whole frame
  }
  std::optional<Frame> asRead;
  if (wantsXyz(o) && read.result.opened) asRead = read.frame;
  const OpenDataResult opened = commitDataFile(scene(), read);
  messages = opened.messages;
  if (opened.fitAllInstead) messages.push_back({MessageKind::Ownerless, "Notice !", kFitAllInsteadText});
  if (opened.outcome == OpenDataOutcome::Loaded) afterFirstLoad(o, messages);
  show();
  if (opened.outcome != OpenDataOutcome::Loaded) return 1;
  std::optional<ColourRange> range;
  if (!colourAtoms(o, range, messages, messages)) {
    show();
    return kUsageStatus;
  }
  return writeOutputs(o, true, 1, asRead ? *asRead : Frame{}, kept, messages, show) ? 0 : 1;
}

// The outputs of a block's frames, and how far the selection is read for them.
struct BlockOutputs {
  std::vector<std::vector<std::string>> names;  ///< per frame of the block
  std::vector<std::vector<bool>> kept;          ///< per frame of the block
  std::size_t readTo;                           ///< the selection's frames below this place are read
};

// Frames of the block whose outputs all exist are passed over, and so are the frames
// after the last one to draw; the frames before that one are read (undrawn when outside
// the block or kept), so that the species and the view are those of a run over the
// whole selection.
BlockOutputs blockOutputs(const CommandLine& o, const FrameBlock& block) {
  BlockOutputs outputs{{}, {}, block.first};
  for (std::size_t k = 0; k < block.count; ++k) {
    outputs.names.push_back(outputNames(o, o.frames.first + (block.first + k) * o.frames.step));
    outputs.kept.push_back(outputsKept(o, outputs.names.back()));
    if (!allKept(outputs.kept.back())) outputs.readTo = block.first + k + 1;
  }
  if (outputs.readTo == block.first) outputs.readTo = 0;  // nothing to draw: nothing is read
  return outputs;
}

}  // namespace

int loadFramesAndWrite(const CommandLine& o, Messages& messages, const std::function<void()>& show,
                       const ProgressLine& line) {
  hideSpeciesNamed(scene(), o.hide);
  SceneState& s = scene();
  if (o.bonds || o.noBonds) s.bondsChosen = o.bonds;
  if (o.bondRadius) s.bondRadius = *o.bondRadius;
  s.bondLengths = o.bondLengths;
  const std::optional<FormatId> detected = o.format ? formatByName(*o.format) : detectFileFormat(*o.dataFile, messages);
  if (!detected) {
    show();
    return 1;
  }
  const FormatId format = *detected;
  if (format == FormatId::Native) return nativeFile(o, messages, show, line);

  std::unique_ptr<Trajectory> trajectory = Trajectory::open(*o.dataFile, format, messages);
  show();
  if (!trajectory) return 1;
  const FrameSelection& frames = o.frames;
  // The size of the selection, which a batch line gives and the tasks share: from the
  // numbers, or, up to the end of the file, from the whole index.
  std::size_t total = frames.sizeToLast();
  if (o.batch() && !frames.last) {
    trajectory->buildIndex();
    const std::size_t count = trajectory->frameCount();
    total = count < frames.first ? 0 : (count - frames.first) / frames.step + 1;
  }
  const bool unbounded = !o.batch() && !frames.last;  // on until the file ends
  const FrameBlock block = o.taskCount ? taskBlock(total, *o.taskIndex, *o.taskCount) : FrameBlock{0, total};
  if (o.taskCount && block.count == 0 && total > 0) return 0;
  const std::size_t stop = unbounded ? SIZE_MAX : block.first + block.count;
  const BlockOutputs outputs = o.batch() ? blockOutputs(o, block) : BlockOutputs{{}, {}, stop};
  const std::size_t readTo = outputs.readTo;
  const std::vector<std::vector<std::string>>& names = outputs.names;
  const std::vector<std::vector<bool>>& kept = outputs.kept;

  int status = 0;
  bool loaded = false;                     // a frame is in the scene
  std::optional<ColourRange> colourRange;  // --colour-range, or the first frame's range
  bool problemShown = false;
  const bool keepAsRead = wantsXyz(o);
  // Says that frame number is not in the file (always when it was asked for by number).
  auto beyondTheFile = [&](std::size_t number, bool asked) {
    const std::optional<Message> problem = trajectory->indexProblem();
    if (problem && !problemShown) {
      messages.push_back(*problem);
      problemShown = true;
      status = 1;
    } else if (!problem && asked) {
      warn(messages, fileNameOf(*o.dataFile) + " (" + std::string(formatInfo(format).title) + "): there is no frame " +
                         std::to_string(number) + "; the file holds " + std::to_string(trajectory->frameCount()) +
                         (trajectory->frameCount() == 1 ? " frame." : " frames."));
      status = 1;
    }
    show();
  };
  if (!unbounded && total == 0) beyondTheFile(frames.first, true);
  for (std::size_t k = 0; k < stop; ++k) {
    const std::size_t number = frames.first + k * frames.step;
    const bool inBlock = k >= block.first;
    const std::vector<bool> noneKept(o.exports.size() + (o.writeParam ? 1 : 0), false);
    const std::vector<bool>& keep = inBlock && o.batch() ? kept[k - block.first] : noneKept;
    if (inBlock && o.batch()) line(progressLine(k + 1, total, names[k - block.first], keep));
    if (k >= readTo) continue;
    const bool draw = inBlock && !allKept(keep);
    Messages unsaid;  // the messages of a frame read but not drawn
    Messages& said = draw ? messages : unsaid;
    // Index only as far as this frame: a long trajectory is not scanned for its first.
    if (!trajectory->indexComplete()) trajectory->buildIndex({}, [&] { return trajectory->frameCount() >= number; });
    if (trajectory->frameCount() < number) {
      const std::size_t firstOfBlock = frames.first + block.first * frames.step;
      beyondTheFile(std::max(number, firstOfBlock), frames.last.has_value());
      break;
    }
    Frame frame;
    if (!trajectory->readFrame(number - 1, frame, said)) {
      if (draw) status = 1;
      show();
      continue;
    }
    if (!filterAtoms(o, frame, messages)) {
      show();
      return kUsageStatus;
    }
    std::optional<Frame> asRead;
    if (keepAsRead && draw) asRead = frame;
    CommitResult commit = commitFrame(scene(), frame, loaded ? FrameSource::NextFrame : FrameSource::NewFile);
    said.insert(said.end(), commit.messages.begin(), commit.messages.end());
    if (commit.fitAllInstead) said.push_back({MessageKind::Ownerless, "Notice !", kFitAllInsteadText});
    if (commit.atoms == 0) said.push_back(trajectory->emptyFrameNotice(number - 1));
    if (!loaded) afterFirstLoad(o, messages);
    if (!colourAtoms(o, colourRange, messages, said)) {
      show();
      return kUsageStatus;
    }
    show();
    loaded = true;
    if (!draw) {
      prepareScene(o, false);
      continue;
    }
    if (!writeOutputs(o, false, number, asRead ? *asRead : Frame{}, keep, messages, show)) status = 1;
  }
  // A selection up to the end of the file: its end met by the last block, as a run
  // without blocks meets it.
  if (o.batch() && !frames.last && total > 0 && block.first + block.count == total && !problemShown &&
      trajectory->indexProblem())
    beyondTheFile(frames.first + total * frames.step, false);
  // What ended the scan early is said also when the frames asked for came before it.
  if (!problemShown && trajectory->indexComplete())
    if (const std::optional<Message> problem = trajectory->indexProblem()) {
      messages.push_back(*problem);
      show();
    }
  return loaded || readTo == 0 ? status : 1;
}
