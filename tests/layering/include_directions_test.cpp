// Each folder includes only the folders below it, and the core includes no Qt header:
// a table of the allowed directions, checked against the #include lines of every
// source file of the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  std::string name;                  // a folder
  bool core;                         // plain C++: no Qt header
  std::set<std::string> mayInclude;  // the layers below it that it uses
};

const std::vector<Layer>& layers() {
  static const std::vector<Layer> table = {
      {"io", true, {}},
      {"resources", true, {}},
      {"model", true, {"io"}},
      {"paramfile", true, {"io", "model"}},
      {"formats", true, {"io", "model"}},
      {"render", true, {"io", "model"}},
      {"cli", true, {"io", "model", "formats", "paramfile", "render"}},
      // The Python module: the core and the command line's options, no Qt.
      {"python", true, {"io", "model", "formats", "paramfile", "render", "cli"}},
      {"platform", false, {"io", "model", "render"}},
      {"dialogs", false, {"io", "model", "paramfile", "platform", "resources"}},
      {"app", false, {"io", "model", "formats", "paramfile", "render", "cli", "platform", "dialogs", "resources"}},
  };
  return table;
}

// Folders of the tree that are not part of the program.
const std::set<std::string> kNotProgram = {"tests", "bench", "examples", "man", "scripts"};

// The layer a path from the source root belongs to, or "" when it names none.
std::string layerOf(const std::string& path) {
  const std::string folder = path.substr(0, path.find('/'));
  for (const Layer& layer : layers())
    if (layer.name == folder) return folder;
  return {};
}

const Layer& layerNamed(const std::string& name) {
  return *std::find_if(layers().begin(), layers().end(), [&](const Layer& l) { return l.name == name; });
}

bool isSource(const fs::path& path) { return path.extension() == ".cpp" || path.extension() == ".h"; }

// Every fault of one file: an include pointing up or sideways, a Qt header in the core,
// a project header not named from the source root.
std::vector<std::string> faultsOf(const fs::path& root, const fs::path& file) {
  const std::string name = fs::relative(file, root).generic_string();
  const Layer& own = layerNamed(layerOf(name));
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> faults;
  std::ifstream in(file);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::string target = m[2];
    const std::string where = name + ":" + std::to_string(lineNumber) + " includes " + target;
    const bool quoted = m[1] == "\"";
    if (own.core && !quoted && !target.empty() && target[0] == 'Q') {
      faults.push_back(where + " (Qt in the core)");
      continue;
    }
    const std::string layer = layerOf(target);
    if (layer.empty()) {
      if (quoted) faults.push_back(where + " (not named from the source root)");
      continue;
    }
    if (layer == own.name || own.mayInclude.count(layer)) continue;
    faults.push_back(where + " (" + own.name + " may not include " + layer + ")");
  }
  return faults;
}

TEST(IncludeDirections, EachFolderIncludesOnlyTheFoldersBelowIt) {
  const fs::path root = ZELTO_SOURCE_DIR;
  std::vector<std::string> faults;
  std::map<std::string, int> filesPerLayer;
  for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
    const std::string folderName = folder.path().filename().string();
    // Hidden folders, build trees and the folders around the program.
    if (!folder.is_directory() || folderName[0] == '.' || kNotProgram.count(folderName) ||
        fs::exists(folder.path() / "CMakeCache.txt"))
      continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path())) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      const std::string name = fs::relative(entry.path(), root).generic_string();
      const std::string layer = layerOf(name);
      if (layer.empty()) {
        faults.push_back(name + " is in a folder the table does not list");
        continue;
      }
      ++filesPerLayer[layer];
      for (std::string& fault : faultsOf(root, entry.path())) faults.push_back(std::move(fault));
    }
  }
  // The scan saw the program: every layer that exists today holds sources.
  for (const char* layer :
       {"io", "model", "formats", "paramfile", "render", "cli", "python", "platform", "dialogs", "resources", "app"})
    EXPECT_GT(filesPerLayer[layer], 0) << layer;
  std::string report;
  for (const std::string& fault : faults) report += fault + "\n";
  EXPECT_TRUE(faults.empty()) << report;
}

}  // namespace
