#pragma once
// One frame of the data file made into the scene the command line draws: what every
// option does to the scene, in one place, so that the command line's frames and the
// Python module's pictures take the same steps and an option works alike in both.

#include <optional>

#include "cli/command_line.h"
#include "model/atom_file.h"
#include "model/frame.h"
#include "model/message.h"
#include "model/scene_colours.h"
#include "model/scene_state.h"

/// A frame as read, on its way into the scene.
struct SceneFrame {
  Frame frame;  ///< its atoms are taken by the scene
  /// The native atom file's reading when the frame is that file's one frame.
  std::optional<AtomLoadResult> nativeRead;
  std::optional<double> meanNearest;  ///< measured on the whole native frame, when it was
  bool first = true;                  ///< the file's first frame in the scene, else a later one
  Message emptyNotice;                ///< said when the frame has no atoms (files of other formats)
  bool keepAsRead = false;            ///< keep the frame as the options leave it, for the XYZ outputs
};

enum class FrameSceneOutcome {
  Ready,           ///< the frame is in the scene, ready to draw
  NotLoaded,       ///< the native atom file could not be opened or held too few atoms
  SelectionFault,  ///< --select names what the frame lacks: a usage problem, nothing drawn
};

struct FrameSceneResult {
  FrameSceneOutcome outcome = FrameSceneOutcome::NotLoaded;
  Messages frameMessages;       ///< about the frame: said when it is drawn
  Messages optionMessages;      ///< about the options (hidden names, --select): always said
  std::optional<Frame> asRead;  ///< with keepAsRead: the atoms the options leave, as read
};

/// Puts frame into s as the options o say: on the first frame the hidden species and
/// the bonds' settings, then the atoms --select and --slab leave, the commit, on the
/// first frame the notices about hidden names and --fit, and on every frame --axes,
/// --element-colours (the native atom file alone) and --cell. The --param file is read
/// into s before, by the caller.
FrameSceneResult putFrameInScene(SceneState& s, const CommandLine& o, SceneFrame& frame);

/// Colours s's atoms as --colour-by asks, over --colour-range or else over the range of
/// the first frame coloured, which range then keeps for the frames after it (their
/// colours compare). False, with the message in messages, when the quantity names what
/// the frame lacks: a usage problem, nothing is drawn. The notice of atoms without a
/// finite value goes to notices.
bool colourSceneAsAsked(SceneState& s, const CommandLine& o, std::optional<ColourRange>& range, Messages& messages,
                        Messages& notices);
