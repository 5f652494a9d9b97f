#include "render/save_as.h"

#include <new>

#include "io/file_name.h"
#include "render/emf_file.h"
#include "render/hidden_atoms.h"
#include "render/ngraph_script.h"
#include "render/picture_files.h"
#include "render/postscript_file.h"
#include "render/projection.h"

namespace {

bool equalsIgnoringCase(std::string_view text, const char* lower) {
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
  const std::string_view extension = extensionOf(fileName, PathSeparators::Slash);
  if (equalsIgnoringCase(extension, "emf")) return ExportKind::Emf;
  if (equalsIgnoringCase(extension, "eps") || equalsIgnoringCase(extension, "ps")) return ExportKind::PostScript;
  if (equalsIgnoringCase(extension, "ngp")) return ExportKind::Ngraph;
  if (equalsIgnoringCase(extension, "png")) return ExportKind::Png;
  if (equalsIgnoringCase(extension, "svg")) return ExportKind::Svg;
  if (equalsIgnoringCase(extension, "svgz")) return ExportKind::Svgz;
  if (equalsIgnoringCase(extension, "pdf")) return ExportKind::Pdf;
  return ExportKind::Unknown;
}

namespace {

bool saveByKind(const std::string& path, const PictureInput& in, const ExportOptions& options, Messages& messages) {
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
      // A path of this system, where a backslash belongs to the name.
      return classic(ClassicOutput::PostScript, [&](const PictureInput& i) {
        return writePostScriptFile(path, i, std::string(fileNameOf(path, PathSeparators::Slash)), messages);
      });
    case ExportKind::Ngraph:
      return classic(ClassicOutput::Ngraph, [&](const PictureInput& i) { return writeNgraphScript(path, i, messages); });
    case ExportKind::Png:
      return writePictureFile(PictureFileKind::Png, path, in, options.picture, messages);
    case ExportKind::Svg:
      return writePictureFile(PictureFileKind::Svg, path, in, options.picture, messages);
    case ExportKind::Svgz:
      return writePictureFile(PictureFileKind::Svgz, path, in, options.picture, messages);
    case ExportKind::Pdf:
      return writePictureFile(PictureFileKind::Pdf, path, in, options.picture, messages);
    case ExportKind::Unknown:
      break;
  }
  return false;
}

}  // namespace

bool saveAsByExtension(const std::string& path, const PictureInput& in, const ExportOptions& options,
                       Messages& messages) {
  // The writers hold the file beside its name until it is complete: running out of
  // memory on the way leaves the file as it was.
  try {
    return saveByKind(path, in, options, messages);
  } catch (const std::bad_alloc&) {
    messages.push_back({MessageKind::ViewOwned, "Warning !",
                        "Not enough memory to write " + std::string(fileNameOf(path, PathSeparators::Slash)) + "."});
    return false;
  }
}

bool saveAsByExtension(const std::string& path, const PictureInput& in, Messages& messages) {
  return saveAsByExtension(path, in, ExportOptions{}, messages);
}

bool saveAsByExtension(const std::string& path, Messages& messages) {
  return saveAsByExtension(path, pictureInput(scene()), messages);
}
