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

#include "cli/frame_scene.h"
#include "formats/format_registry.h"
#include "formats/trajectory.h"
#include "formats/xyz.h"
#include "model/open_data.h"
#include "model/scene_colours.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "render/picture_notice.h"
#include "render/save_as.h"

namespace {

void append(Messages& to, Messages& from) { to.insert(to.end(), from.begin(), from.end()); }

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

// The outputs of one frame, once it is in the scene, except the kept ones. frame is the
// frame as read, for the extended XYZ outputs. False when any of them failed.
bool writeOutputs(const CommandLine& o, std::size_t number, const Frame& frame, const std::vector<bool>& kept,
                  Messages& messages, const std::function<void()>& show) {
  SceneState& s = scene();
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

// The exit status of a usage problem.
constexpr int kUsageStatus = 2;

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
  SceneFrame in;
  in.frame = std::move(read.frame);
  in.nativeRead = read.result;
  in.meanNearest = read.meanNearest;
  in.keepAsRead = wantsXyz(o);
  FrameSceneResult put = putFrameInScene(scene(), o, in);
  append(messages, put.frameMessages);
  append(messages, put.optionMessages);
  show();
  if (put.outcome == FrameSceneOutcome::SelectionFault) return kUsageStatus;
  if (put.outcome != FrameSceneOutcome::Ready) return 1;
  std::optional<ColourRange> range;
  if (!colourSceneAsAsked(scene(), o, range, messages, messages)) {
    show();
    return kUsageStatus;
  }
  return writeOutputs(o, 1, put.asRead ? *put.asRead : Frame{}, kept, messages, show) ? 0 : 1;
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
    SceneFrame in;
    if (!trajectory->readFrame(number - 1, in.frame, said)) {
      if (draw) status = 1;
      show();
      continue;
    }
    in.first = !loaded;
    in.emptyNotice = trajectory->emptyFrameNotice(number - 1);
    in.keepAsRead = keepAsRead && draw;
    FrameSceneResult put = putFrameInScene(scene(), o, in);
    if (put.outcome == FrameSceneOutcome::SelectionFault) {
      append(messages, put.optionMessages);
      show();
      return kUsageStatus;
    }
    append(said, put.frameMessages);
    append(messages, put.optionMessages);
    if (!colourSceneAsAsked(scene(), o, colourRange, messages, said)) {
      show();
      return kUsageStatus;
    }
    show();
    loaded = true;
    if (!draw) continue;
    if (!writeOutputs(o, number, put.asRead ? *put.asRead : Frame{}, keep, messages, show)) status = 1;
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
