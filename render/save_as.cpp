#include "render/save_as.h"

#include "render/emf_file.h"
#include "render/ngraph_script.h"
#include "render/postscript_file.h"
#include "render/projection.h"

namespace {

std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool equalsIgnoringCase(const std::string& text, const char* lower) {
  std::size_t i = 0;
  for (; i < text.size() && lower[i] != '\0'; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return i == text.size() && lower[i] == '\0';
}

}  // namespace

ExportKind exportKindForFileName(const std::string& fileName) {
  const std::string name = baseName(fileName);
  const auto dot = name.find_last_of('.');
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (equalsIgnoringCase(extension, "emf")) return ExportKind::Emf;
  if (equalsIgnoringCase(extension, "eps") || equalsIgnoringCase(extension, "ps")) return ExportKind::PostScript;
  if (equalsIgnoringCase(extension, "ngp")) return ExportKind::Ngraph;
  return ExportKind::Unknown;
}

bool saveAsByExtension(const std::string& path, const PictureInput& in, Messages& messages) {
  switch (exportKindForFileName(path)) {
    case ExportKind::Emf:
      return writeEmfFile(path, in, messages);
    case ExportKind::PostScript:
      return writePostScriptFile(path, in, baseName(path), messages);
    case ExportKind::Ngraph:
      return writeNgraphScript(path, in, messages);
    case ExportKind::Unknown:
      break;
  }
  return false;
}

bool saveAsByExtension(const std::string& path, Messages& messages) {
  return saveAsByExtension(path, pictureInput(scene()), messages);
}
