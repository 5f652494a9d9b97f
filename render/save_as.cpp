#include "render/save_as.h"

#include "render/emf_file.h"
#include "render/hidden_atoms.h"
#include "render/ngraph_script.h"
#include "render/picture_files.h"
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
  if (equalsIgnoringCase(extension, "png")) return ExportKind::Png;
  if (equalsIgnoringCase(extension, "svg")) return ExportKind::Svg;
  if (equalsIgnoringCase(extension, "pdf")) return ExportKind::Pdf;
  return ExportKind::Unknown;
}

bool saveAsByExtension(const std::string& path, const PictureInput& in, const ExportOptions& options,
                       Messages& messages) {
  const ExportKind kind = exportKindForFileName(path);
  // The classic files draw from an input without the hidden atoms when asked.
  auto classic = [&](ClassicOutput output, auto write) {
    if (!options.leaveOutHidden) return write(in);
    const InputWithoutHidden culled(in, output);
    return write(culled.input());
  };
  switch (kind) {
    case ExportKind::Emf:
      return classic(ClassicOutput::Emf, [&](const PictureInput& i) { return writeEmfFile(path, i, messages); });
    case ExportKind::PostScript:
      return classic(ClassicOutput::PostScript,
                     [&](const PictureInput& i) { return writePostScriptFile(path, i, baseName(path), messages); });
    case ExportKind::Ngraph:
      return classic(ClassicOutput::Ngraph, [&](const PictureInput& i) { return writeNgraphScript(path, i, messages); });
    case ExportKind::Png:
      return writePictureFile(PictureFileKind::Png, path, in, options.picture, messages);
    case ExportKind::Svg:
      return writePictureFile(PictureFileKind::Svg, path, in, options.picture, messages);
    case ExportKind::Pdf:
      return writePictureFile(PictureFileKind::Pdf, path, in, options.picture, messages);
    case ExportKind::Unknown:
      break;
  }
  return false;
}

bool saveAsByExtension(const std::string& path, const PictureInput& in, Messages& messages) {
  return saveAsByExtension(path, in, ExportOptions{}, messages);
}

bool saveAsByExtension(const std::string& path, Messages& messages) {
  return saveAsByExtension(path, pictureInput(scene()), messages);
}
