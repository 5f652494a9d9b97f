#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "formats/format_registry.h"
#include "formats/xyz.h"
#include "model/scene_bonds.h"
#include "render/export_table.h"

namespace {

// A usage problem met while the arguments are read; thrown from an option's callback so
// that it stops the reading at the argument that caused it.
struct UsageProblem {
  std::string text;
};

// Declares options on the parser. Every option reports itself at the moment it is read
// (trigger_on_parse), which keeps the problems in argument order.
class Declarations {
 public:
  explicit Declarations(CLI::App& app) : app_(app) {}

  void flag(const std::string& name, const std::string& help, bool& target) {
    app_.add_flag(name, target, help)->disable_flag_override();
  }
  // A flag the usage text leaves out.
  void hiddenFlag(const std::string& names, bool& target) {
    app_.add_flag(names, target)->group("")->disable_flag_override();
  }

  // An option with one argument, handed to take each time it is given; take may throw
  // UsageProblem. needs completes "NAME needs ..." when the argument is missing.
  CLI::Option* value(const std::string& name, const std::string& argument, const std::string& help,
                     const std::string& needs, std::function<void(const std::string&)> take) {
    needs_[name] = needs;
    return app_.add_option_function<std::string>(name, std::move(take), help)->type_name(argument)->trigger_on_parse();
  }
  void once(const std::string& name, const std::string& argument, const std::string& help, const std::string& needs,
            std::optional<std::string>& target) {
    value(name, argument, help, needs, [name, &target](const std::string& v) {
      if (target) throw UsageProblem{name + " given twice"};
      target = v;
    });
  }
  // An option given at most once whose argument parse reads, returning "" or what is wrong.
  void onceRead(const std::string& name, const std::string& argument, const std::string& help, const std::string& needs,
                std::function<std::string(const std::string&)> parse) {
    auto seen = std::make_shared<bool>(false);
    value(name, argument, help, needs, [name, seen, parse](const std::string& v) {
      if (*seen) throw UsageProblem{name + " given twice"};
      *seen = true;
      if (std::string problem = parse(v); !problem.empty()) throw UsageProblem{name + " " + problem};
    });
  }
  void repeatable(const std::string& name, const std::string& argument, const std::string& help,
                  const std::string& needs, std::vector<std::string>& target) {
    value(name, argument, help, needs, [&target](const std::string& v) {
      target.push_back(v);
    })->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }

  // A list of comma-separated names, repeatable; empty names are passed over.
  void names(const std::string& name, const std::string& argument, const std::string& help, const std::string& needs,
             std::vector<std::string>& target) {
    value(name, argument, help, needs, [&target](const std::string& v) {
      std::size_t start = 0;
      while (start <= v.size()) {
        const std::size_t comma = std::min(v.find(',', start), v.size());
        const std::string one = v.substr(start, comma - start);
        if (!one.empty() && std::find(target.begin(), target.end(), one) == target.end()) target.push_back(one);
        start = comma + 1;
      }
    })->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }

  // "NAME needs ..." when argument names an option with an argument, else "".
  std::string missingArgument(const std::string& argument) const {
    const std::string name = argument.substr(0, argument.find('='));
    const auto it = needs_.find(name);
    return it == needs_.end() ? "" : name + " needs " + it->second;
  }

 private:
  CLI::App& app_;
  std::map<std::string, std::string> needs_;
};

constexpr int kMaxTasks = 1'000'000'000;

// A whole number from low to high, the whole text.
std::optional<int> wholeNumber(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty() || text[0] == '+' || value < low || value > high)
    return std::nullopt;
  return value;
}

std::string readSize(const std::string& text, PictureOptions& picture) {
  const auto x = text.find_first_of("xX");
  const std::optional<int> width =
      x == std::string::npos ? std::nullopt : wholeNumber(text.substr(0, x), 1, kMaxPictureSide);
  const std::optional<int> height =
      x == std::string::npos ? std::nullopt : wholeNumber(text.substr(x + 1), 1, kMaxPictureSide);
  if (!width || !height)
    return "wants WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxPictureSide) + ", not '" + text + "'";
  picture.width = *width;
  picture.height = *height;
  return "";
}

std::string readDpi(const std::string& text, PictureOptions& picture) {
  const std::optional<int> dpi = wholeNumber(text, kMinDpi, kMaxDpi);
  if (!dpi)
    return "wants a whole number from " + std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi) + ", not '" +
           text + "'";
  picture.dpi = *dpi;
  return "";
}

std::string readFormat(const std::string& text, std::optional<std::string>& format) {
  if (!formatByName(text)) return "wants one of " + formatNames() + ", not '" + text + "'";
  format = text;
  return "";
}

// The argument of --task-index (low 0) or --task-count (low 1).
std::string readTaskNumber(const std::string& text, int low, std::optional<std::size_t>& target) {
  const std::optional<int> number = wholeNumber(text, low, kMaxTasks);
  if (!number) return "wants a whole number from " + std::to_string(low) + ", not '" + text + "'";
  target = static_cast<std::size_t>(*number);
  return "";
}

// The argument of --select: an expression, checked whole; its names are checked against
// the data file once it is read.
std::string readSelect(const std::string& text, AtomFilter& atoms) {
  AtomExpression expression;
  if (const auto error = parseAtomExpression(text, expression)) return "'" + text + "': " + error->describe();
  atoms.select = std::move(expression);
  return "";
}

// The argument of --colour-by: a quantity's name, or any expression over the quantities;
// its names are checked against the data file once it is read.
std::string readColourBy(const std::string& text, std::optional<AtomExpression>& colourBy) {
  AtomExpression expression;
  if (const auto error = parseAtomExpression(text, expression)) return "'" + text + "': " + error->describe();
  colourBy = std::move(expression);
  return "";
}

std::string readColourMap(const std::string& text, std::optional<ColourMap>& map) {
  map = colourMapByName(text);
  return map ? "" : "wants " + colourMapNames() + ", not '" + text + "'";
}

std::string readColourRangeArgument(const std::string& text, std::optional<ColourRange>& range) {
  ColourRange read;
  if (std::string problem = readColourRange(text, read); !problem.empty()) return problem;
  range = read;
  return "";
}

std::string readSlabArgument(const std::string& text, AtomFilter& atoms) {
  Slab slab;
  if (std::string problem = readSlab(text, slab); !problem.empty()) return problem;
  atoms.slab = slab;
  return "";
}

// A positive finite number, the whole text (a point for decimals, whatever the locale).
std::optional<double> positiveNumber(const std::string& text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty() || !std::isfinite(value) || !(value > 0.0))
    return std::nullopt;
  return value;
}

std::string readBondRadius(const std::string& text, std::optional<double>& radius) {
  radius = positiveNumber(text);
  return radius ? "" : "wants a positive number, not '" + text + "'";
}

// NAME,NAME,LENGTH: two species names (cut to the 4 characters species names hold) and a length.
void readBondLength(const std::string& text, std::vector<BondLength>& lengths) {
  const std::size_t first = text.find(','), second = first == std::string::npos ? first : text.find(',', first + 1);
  std::optional<double> length;
  if (second != std::string::npos) length = positiveNumber(text.substr(second + 1));
  if (!length || first == 0 || second == first + 1)
    throw UsageProblem{"--bond-length wants NAME,NAME,LENGTH with a positive length, not '" + text + "'"};
  lengths.push_back({text.substr(0, std::min<std::size_t>(first, 4)),
                     text.substr(first + 1, std::min<std::size_t>(second - first - 1, 4)), *length});
}

// --frame and --frames are one choice: the second one given is refused.
std::string chooseFrames(bool& chosen, const char* other, std::string problem) {
  if (chosen) return std::string("cannot be given with ") + other;
  chosen = true;
  return problem;
}

// An output name: its frame number, then (for the several frames the options ask for)
// that it has one. "" or the problem.
std::string checkOutputName(const std::string& option, const std::string& name, const FrameSelection& frames,
                            NumberedName& parsed) {
  if (std::string problem = readNumberedName(name, parsed); !problem.empty())
    return option + " " + name + " " + problem;
  if (frames.maySelectSeveral() && !parsed.numbered)
    return option + " " + name + " needs a frame number (%d) for the several frames of --frames";
  return "";
}

// Every option, in the order of the usage text.
void declare(Declarations& d, CommandLine& o) {
  d.once("--param", "IN.zlp", "read a parameter file before the data", "a file name", o.param);
  d.flag("--axes", "draw the coordinate axes", o.axes);
  d.flag("--fit", "fit all atoms into the picture after the parameters and the data", o.fit);
  d.names("--hide", "NAME[,NAME...]", "leave the species of these names out of the picture (repeatable)",
          "species names", o.hide);
  d.flag("--element-colours", "colour and size the species by element", o.elementColours);
  d.repeatable("--export", "OUT",
               "write the picture; OUT ends in " + exportExtensionList() +
                   ", or in .xyz for the atoms as extended XYZ (repeatable)",
               "a file name", o.exports);
  d.onceRead("--size", "WxH", "PNG size in pixels (SVG and PDF in their units), default 1000x1000", "a size",
             [&o](const std::string& v) { return readSize(v, o.picture); });
  d.onceRead("--dpi", "N", "dots per inch of PNG, physical size of SVG and PDF, default 300", "a number",
             [&o](const std::string& v) { return readDpi(v, o.picture); });
  d.flag("--transparent", "no background square in PNG, SVG and PDF", o.picture.transparent);
  d.flag("--shaded", "shaded spheres in PNG, SVG and PDF", o.picture.shaded);
  d.flag("--cull", "leave hidden atoms out of PostScript, EMF and Ngraph files", o.cull);
  d.once("--write-param", "OUT.zlp", "write the parameter file", "a file name", o.writeParam);
  d.onceRead("--format", "NAME", "read the data file as " + formatNames() + " (default: by name and content)",
             "a format name", [&o](const std::string& v) { return readFormat(v, o.format); });
  auto frames = std::make_shared<bool>(false);  // --frame and --frames are one choice
  d.onceRead(
      "--frame", "N", "use frame N of a trajectory (from 1; default 1)", "a frame number",
      [&o, frames](const std::string& v) { return chooseFrames(*frames, "--frames", readFrameArgument(v, o.frames)); });
  d.onceRead("--frames", "A:B[:STEP]",
             "use frames A to B (B may be end), every STEP-th: outputs for each, their names hold %d or %0Nd",
             "a frame range", [&o, frames](const std::string& v) {
               o.framesGiven = true;
               return chooseFrames(*frames, "--frame", readFramesArgument(v, o.frames));
             });
  d.onceRead("--task-index", "I", "with --task-count: write only the I-th block of the frames (I from 0)",
             "a task number", [&o](const std::string& v) { return readTaskNumber(v, 0, o.taskIndex); });
  d.onceRead("--task-count", "N",
             "split the frames into N blocks of consecutive frames, one per task (sizes differ by one at most)",
             "a number of tasks", [&o](const std::string& v) { return readTaskNumber(v, 1, o.taskCount); });
  d.flag("--skip-existing", "leave output files that exist alone; a frame whose outputs all exist is not drawn",
         o.skipExisting);
  d.onceRead("--select", "EXPR",
             "draw only the atoms for which EXPR is true, e.g. \"type == 2 and z > 10\" (names: the file's columns, "
             "x y z id index type species, |v|)",
             "an expression", [&o](const std::string& v) { return readSelect(v, o.atoms); });
  d.onceRead("--slab", "SLAB",
             "draw only the atoms of a slab: SLAB is NX,NY,NZ,OFFSET,WIDTH, the atoms within WIDTH/2 of the plane at "
             "distance OFFSET along the normal NX,NY,NZ",
             "a slab", [&o](const std::string& v) { return readSlabArgument(v, o.atoms); });
  d.onceRead("--colour-by", "NAME",
             "colour the atoms by a quantity, with a legend: any name --select knows (c_pe, |v|, x, id ...) or an "
             "expression over them",
             "a quantity name", [&o](const std::string& v) { return readColourBy(v, o.colourBy); });
  d.onceRead("--colour-map", "MAP", "the colours of --colour-by: " + colourMapNames() + " (default viridis)",
             "a colour map name", [&o](const std::string& v) { return readColourMap(v, o.colourMap); });
  d.onceRead("--colour-range", "MIN:MAX",
             "the values --colour-by gives the map's ends (default: the range over the drawn atoms; with --frames, "
             "that of the first frame, kept for every frame so that their colours compare)",
             "a range MIN:MAX", [&o](const std::string& v) { return readColourRangeArgument(v, o.colourRange); });
  d.flag("--no-legend", "leave out the legend of --colour-by", o.noLegend);
  d.flag("--cell", "draw the cell's edges (the default when the file gives a cell)", o.cell);
  d.flag("--bonds",
         "draw the bonds (the default for files of other formats that name elements, up to " +
             std::to_string(kBondsByDefaultAtoms) + " atoms)",
         o.bonds);
  d.flag("--no-bonds", "draw no bonds", o.noBonds);
  d.onceRead("--bond-radius", "R", "radius of the bond sticks in model units, default 0.15", "a radius",
             [&o](const std::string& v) { return readBondRadius(v, o.bondRadius); });
  d.value("--bond-length", "A,B,LEN",
          "bond the species A and B up to LEN (labels that are not elements get bonds only so; repeatable)",
          "NAME,NAME,LENGTH", [&o](const std::string& v) { readBondLength(v, o.bondLengths); })
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  d.hiddenFlag("--help", o.help);  // and "-h", see sortLeftOver
  d.hiddenFlag("--version", o.version);
}

void configure(CLI::App& app) {
  app.name("zelto");
  app.set_help_flag();  // --help is an ordinary flag here; the usage text is made below
  app.allow_extras();   // data files and unknown options are sorted out from the rest
}

bool looksLikeOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// Sorts what the parser left over, in argument order: the first "--" ends the options; "-h"
// asks for help (read here, as the parser would take "-hx" for "-h -x"); an option the
// parser did not know is a problem; anything else is a data file.
std::string sortLeftOver(const std::vector<std::string>& leftOver, CommandLine& o) {
  bool optionsEnded = false;
  for (const std::string& argument : leftOver) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument == "-h") {
      o.help = true;
    } else if (!optionsEnded && looksLikeOption(argument)) {
      return "unknown option " + argument;
    } else if (o.dataFile) {
      return "more than one data file: " + argument;
    } else {
      o.dataFile = argument;
    }
  }
  return "";
}

// Problems that need every argument read.
std::string checkComplete(const CommandLine& o) {
  if (o.help || o.version) return "";
  if (o.bonds && o.noBonds) return "--bonds cannot be given with --no-bonds";
  if (!o.colourBy) {
    if (o.colourMap) return "--colour-map needs --colour-by";
    if (o.colourRange) return "--colour-range needs --colour-by";
    if (o.noLegend) return "--no-legend needs --colour-by";
  }
  if (o.taskIndex && !o.taskCount) return "--task-index needs --task-count";
  if (o.taskCount && !o.taskIndex) return "--task-count needs --task-index";
  if (o.taskIndex && *o.taskIndex >= *o.taskCount)
    return "--task-index " + std::to_string(*o.taskIndex) + " must be below --task-count " +
           std::to_string(*o.taskCount) + " (tasks count from 0)";
  if (!o.dataFile) return "no data file given";
  NumberedName parsed;
  for (const std::string& out : o.exports) {
    if (std::string problem = checkOutputName("--export", out, o.frames, parsed); !problem.empty()) return problem;
    const std::string first = nameForFrame(parsed, o.frames.first);
    if (exportFormatForFileName(first) == nullptr && !isXyzFileName(first))
      return "unsupported export file type: " + out + " (use " + exportExtensionList({"xyz"}) + ")";
  }
  if (o.writeParam)
    if (std::string problem = checkOutputName("--write-param", *o.writeParam, o.frames, parsed); !problem.empty())
      return problem;
  return "";
}

}  // namespace

bool wantsHeadless(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--", 2) == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

std::string parseCommandLine(int argc, const char* const* argv, CommandLine& o) {
  CLI::App app;
  configure(app);
  Declarations d(app);
  declare(d, o);

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::vector<std::string> unread(arguments.rbegin(), arguments.rend());  // the parser pops from the back
  std::string stopped;  // the problem that stopped the reading, if any
  try {
    app.parse(unread);
  } catch (const UsageProblem& problem) {
    stopped = problem.text;
  } catch (const CLI::ParseError& error) {
    // The argument being read when the parser gave up: an option whose argument is
    // missing at the end, or a flag given a value ("--axes=1").
    const std::size_t read = arguments.size() - std::min(unread.size(), arguments.size());
    if (read == 0) {
      stopped = error.what();
    } else {
      const std::string& culprit = arguments[read - 1];
      stopped = unread.empty() ? d.missingArgument(culprit) : "";
      if (stopped.empty()) stopped = "unknown option " + culprit;
    }
  }
  // What was left over before the stop came first in the arguments.
  if (std::string problem = sortLeftOver(app.remaining(), o); !problem.empty()) return problem;
  if (!stopped.empty()) return stopped;
  return checkComplete(o);
}

std::string usageText() {
  CLI::App app;
  configure(app);
  Declarations d(app);
  CommandLine unused;
  declare(d, unused);

  std::string synopsis = "usage: zelto";
  std::vector<std::pair<std::string, std::string>> lines;  // option and argument, help text
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_group().empty()) continue;
    std::string left = option->get_name();
    if (option->get_expected_max() > 0) left += " " + option->get_type_name();
    synopsis += " [" + left + "]";
    if (option->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll) synopsis += "...";
    lines.emplace_back(left, option->get_description());
  }
  synopsis += " DATAFILE\n";

  std::size_t width = 0;
  for (const auto& line : lines) width = std::max(width, line.first.size());
  std::string text = synopsis;
  for (const auto& [left, help] : lines) text += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
  return text;
}

std::string versionText() { return std::string("zelto ") + ZELTO_VERSION; }
