#include "cli/frame_scene.h"

#include <string>
#include <utility>

#include "model/atom_filter.h"
#include "model/commit_frame.h"
#include "model/element_colours.h"
#include "model/fit_all.h"
#include "model/geometry.h"
#include "model/open_data.h"
#include "model/visibility.h"

namespace {

void notice(Messages& messages, std::string text) {
  messages.push_back({MessageKind::Ownerless, "Notice !", std::move(text)});
}

// What the options set before the first frame comes in: the scene's first load reads them.
void beforeFirstFrame(SceneState& s, const CommandLine& o) {
  hideSpeciesNamed(s, o.hide);
  if (o.bonds || o.noBonds) s.bondsChosen = o.bonds;
  if (o.bondRadius) s.bondRadius = *o.bondRadius;
  s.bondLengths = o.bondLengths;
}

// After the first frame is in the scene: names given to --hide that it lacks are said,
// and --fit is applied once, so that a series of frames keeps one view.
void afterFirstFrame(SceneState& s, const CommandLine& o, Messages& messages) {
  for (const std::string& name : unknownHiddenSpecies(s))
    notice(messages, "--hide " + name + ": the data file has no such species.");
  if (o.fit && fitAllAtoms(s).applied) updateGeometry(s);
}

// What the options change in the scene for each frame, so that a frame is drawn the same
// whichever frames came before it. A file of another format has its elements' colours
// from its first load (or the --param file's): --element-colours changes the native atom
// file alone.
void everyFrame(SceneState& s, const CommandLine& o, bool native) {
  if (o.axes) s.showAxes = 1;
  if (o.elementColours && native) colourByElement(s);
  if (o.cell && s.cell) s.showCell = 1;
}

}  // namespace

FrameSceneResult putFrameInScene(SceneState& s, const CommandLine& o, SceneFrame& in) {
  FrameSceneResult out;
  const bool native = in.nativeRead.has_value();
  if (in.first) beforeFirstFrame(s, o);
  if (!o.atoms.empty() && (!native || in.nativeRead->opened)) {
    if (const std::optional<ExpressionError> error = applyAtomFilter(o.atoms, in.frame)) {
      out.optionMessages.push_back(
          {MessageKind::Ownerless, "zelto", "--select '" + o.atoms.select->source + "': " + error->describe()});
      out.outcome = FrameSceneOutcome::SelectionFault;
      return out;
    }
    in.meanNearest.reset();  // measured on the whole frame
  }
  if (in.keepAsRead && (!native || in.nativeRead->opened)) out.asRead = in.frame;
  Messages& said = out.frameMessages;
  if (native) {
    AtomFileRead read{*in.nativeRead, std::move(in.frame), in.meanNearest};
    OpenDataResult opened = commitDataFile(s, read);
    said = std::move(opened.messages);
    if (opened.fitAllInstead) notice(said, kFitAllInsteadText);
    if (opened.outcome != OpenDataOutcome::Loaded) {
      out.asRead.reset();
      return out;
    }
  } else {
    CommitResult commit =
        commitFrame(s, in.frame, in.first ? FrameSource::NewFile : FrameSource::NextFrame, in.meanNearest);
    said = std::move(commit.messages);
    if (commit.fitAllInstead) notice(said, kFitAllInsteadText);
    if (commit.atoms == 0) said.push_back(in.emptyNotice);
  }
  if (in.first) afterFirstFrame(s, o, out.optionMessages);
  everyFrame(s, o, native);
  out.outcome = FrameSceneOutcome::Ready;
  return out;
}

bool colourSceneAsAsked(SceneState& s, const CommandLine& o, std::optional<ColourRange>& range, Messages& messages,
                        Messages& notices) {
  if (!o.colourBy) return true;
  if (!range) range = o.colourRange;
  AtomColours colours;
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
