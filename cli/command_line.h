#pragma once
// The program's arguments read into options. One place declares every option (name,
// argument, help text); the usage text is made from those declarations.

#include <optional>
#include <string>
#include <vector>

#include "cli/headless_frame_options.h"
#include "model/atom_colours.h"
#include "model/atom_filter.h"
#include "model/bond_search.h"
#include "render/picture.h"

/// What the arguments ask for. A new option adds its field here and its declaration
/// in command_line.cpp.
struct CommandLine {
  std::optional<std::string> dataFile;
  std::optional<std::string> param;        ///< --param IN.zlp
  bool axes = false;                       ///< --axes
  std::vector<std::string> exports;        ///< --export OUT, in the order given
  std::optional<std::string> writeParam;   ///< --write-param OUT.zlp
  bool fit = false;                        ///< --fit
  std::vector<std::string> hide;           ///< --hide NAME[,NAME...], each name once, in order
  PictureOptions picture;                  ///< --size WxH, --dpi N, --transparent, --shaded
  bool elementColours = false;             ///< --element-colours
  bool cull = false;                       ///< --cull
  std::optional<std::string> format;       ///< --format NAME (formats/format_registry.h)
  FrameSelection frames;                   ///< --frame N or --frames A:B[:STEP]; the first by default
  bool cell = false;                       ///< --cell
  bool bonds = false;                      ///< --bonds
  bool noBonds = false;                    ///< --no-bonds
  std::optional<double> bondRadius;        ///< --bond-radius R
  std::vector<BondLength> bondLengths;     ///< --bond-length A,B,LENGTH, in the order given
  bool framesGiven = false;                ///< --frames (not --frame)
  std::optional<std::size_t> taskIndex;    ///< --task-index I, from 0
  std::optional<std::size_t> taskCount;    ///< --task-count N, from 1
  bool skipExisting = false;               ///< --skip-existing
  AtomFilter atoms;                        ///< --select EXPR, --slab NX,NY,NZ,OFFSET,WIDTH
  std::optional<AtomExpression> colourBy;  ///< --colour-by NAME
  std::optional<ColourMap> colourMap;      ///< --colour-map NAME (viridis when not given)
  std::optional<ColourRange> colourRange;  ///< --colour-range MIN:MAX
  bool noLegend = false;                   ///< --no-legend
  bool help = false;                       ///< --help, -h
  bool version = false;                    ///< --version

  /// True when a line per frame goes to standard error: --frames or a batch option.
  bool batch() const { return framesGiven || taskCount || skipExisting; }
};

/// True when the arguments ask for work without a window: an argument starting with
/// "--", or "-h". A bare data file opens the window.
bool wantsHeadless(int argc, const char* const* argv);

/// Reads argv[1..argc-1] into options. Returns "" or the usage problem, the text that
/// follows "zelto: " on standard error. The first problem in argument order wins; the
/// data file and the output names (their kinds, their frame numbers: several frames
/// need one in every name) are checked after every argument was read.
std::string parseCommandLine(int argc, const char* const* argv, CommandLine& options);

/// The usage text: the synopsis line, then one line per option.
std::string usageText();

/// "zelto X.Y.Z".
std::string versionText();
