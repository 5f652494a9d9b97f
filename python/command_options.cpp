#include "python/command_options.h"

#include <algorithm>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// The options by their Python names; each becomes the command line's option of the same
// name with dashes for underscores. bonds is True (--bonds) or False (--no-bonds);
// legend=False is --no-legend.
const std::vector<std::string> kFlags = {"axes", "fit", "transparent", "shaded", "cell", "element_colours", "cull"};
const std::vector<std::string> kValued = {"size",        "dpi",          "hide",   "param", "bonds",
                                          "bond_radius", "bond_length",  "select", "slab",  "colour_by",
                                          "colour_map",  "colour_range", "legend"};

std::string optionList() {
  std::string text;
  for (const auto* names : {&kValued, &kFlags})
    for (const std::string& n : *names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

std::string dashed(std::string name) {
  std::replace(name.begin(), name.end(), '_', '-');
  return "--" + name;
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool isWhole(py::handle value) { return py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value); }

bool isNumber(py::handle value) { return isWhole(value) || py::isinstance<py::float_>(value); }

// A number as Python writes it: the shortest text that reads back as the same value,
// which the command line's parser reads to the same double.
std::string numberText(py::handle value, const std::string& what) {
  if (!isNumber(value)) throw py::type_error(what + " must be a number");
  return py::str(value);
}

// The items of a sequence (not a str) of size items, else TypeError saying what.
py::sequence items(py::handle value, std::size_t size, const std::string& what) {
  if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value) || py::len(value) != size)
    throw py::type_error(what);
  return py::reinterpret_borrow<py::sequence>(value);
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : ",") + p;
  return text;
}

// The arguments of an option with a value: most take one, bond_length one per length.
std::vector<std::string> valueArguments(const std::string& name, py::handle value) {
  const std::string option = dashed(name) + "=";
  if (name == "size" && !py::isinstance<py::str>(value)) {
    const py::sequence pair = items(value, 2, "size must be (width, height)");
    for (const py::handle side : pair)
      if (!isWhole(side)) throw py::type_error("size must be (width, height) in whole pixels");
    return {option + py::str(pair[0]).cast<std::string>() + "x" + py::str(pair[1]).cast<std::string>()};
  }
  if (name == "dpi") {
    if (!isWhole(value)) throw py::type_error("dpi must be a whole number");
    return {option + py::str(value).cast<std::string>()};
  }
  if (name == "hide" && !py::isinstance<py::str>(value)) {
    std::vector<std::string> names;
    for (const py::handle one : value) {
      if (!py::isinstance<py::str>(one)) throw py::type_error("hide must be a name or a list of names");
      names.push_back(one.cast<std::string>());
    }
    return {option + joined(names)};
  }
  if (name == "param") return {option + py::str(py::module_::import("os").attr("fspath")(value)).cast<std::string>()};
  if (name == "bonds") {
    if (!py::isinstance<py::bool_>(value)) throw py::type_error("bonds must be True, False or None");
    return {value.cast<bool>() ? "--bonds" : "--no-bonds"};
  }
  if (name == "bond_radius") return {option + numberText(value, "bond_radius")};
  if (name == "bond_length") {
    const std::string what = "bond_length must be a list of (name, name, length)";
    if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value)) throw py::type_error(what);
    std::vector<std::string> arguments;
    for (const py::handle one : value) {
      const py::sequence triple = items(one, 3, what);
      if (!py::isinstance<py::str>(triple[0]) || !py::isinstance<py::str>(triple[1])) throw py::type_error(what);
      arguments.push_back(option + joined({triple[0].cast<std::string>(), triple[1].cast<std::string>(),
                                           numberText(triple[2], "a bond_length's length")}));
    }
    return arguments;
  }
  if (name == "slab") {
    const std::string what = "slab must be (nx, ny, nz, offset, width)";
    std::vector<std::string> numbers;
    for (const py::handle one : items(value, 5, what)) numbers.push_back(numberText(one, what + " of numbers"));
    return {option + joined(numbers)};
  }
  if (name == "colour_range" && !py::isinstance<py::str>(value)) {
    const std::string what = "colour_range must be (min, max)";
    const py::sequence pair = items(value, 2, what);
    return {option + numberText(pair[0], what + " of numbers") + ":" + numberText(pair[1], what + " of numbers")};
  }
  if (name == "legend") {
    if (!py::isinstance<py::bool_>(value)) throw py::type_error("legend must be True or False");
    if (value.cast<bool>()) return {};
    return {"--no-legend"};
  }
  if (!py::isinstance<py::str>(value)) throw py::type_error(name + " must be a str");
  return {option + value.cast<std::string>()};
}

// Reads options given as command-line arguments (without the program name or a data
// file). "" or the problem, as the command line words it ("--size wants ...").
std::string readDrawingArguments(const std::vector<std::string>& arguments, CommandLine& options) {
  // A stand-in data file completes the command line; the atoms come from Python.
  std::vector<const char*> argv{"zelto"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back("atoms");
  return parseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
}

}  // namespace

CommandLine drawingOptions(const char* function, const py::kwargs& kwargs) {
  std::vector<std::string> arguments;
  for (const auto& [key, value] : kwargs) {
    const std::string name = py::str(key);
    if (listed(kFlags, name)) {
      if (!py::isinstance<py::bool_>(value)) throw py::type_error(name + " must be True or False");
      if (value.cast<bool>()) arguments.push_back(dashed(name));
    } else if (listed(kValued, name)) {
      if (value.is_none()) continue;
      for (std::string& a : valueArguments(name, value)) arguments.push_back(std::move(a));
    } else {
      throw py::type_error(std::string(function) + "() got an unknown option '" + name + "' (options: " + optionList() +
                           ")");
    }
  }
  CommandLine options;
  if (const std::string problem = readDrawingArguments(arguments, options); !problem.empty())
    throw py::value_error(problem);
  return options;
}
