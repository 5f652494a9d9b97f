#include "render/save_as.h"

#include <new>

#include "io/file_name.h"
#include "render/export_table.h"
#include "render/projection.h"

namespace {

bool saveByRow(const std::string& path, const PictureInput& in, const ExportOptions& options, Messages& messages) {
  const ExportFormat* row = exportFormatForFileName(path);
  return row != nullptr && row->write(path, in, options, messages);
}

}  // namespace

bool saveAsByExtension(const std::string& path, const PictureInput& in, const ExportOptions& options,
                       Messages& messages) {
  // The writers hold the file beside its name until it is complete: running out of
  // memory on the way leaves the file as it was.
  try {
    return saveByRow(path, in, options, messages);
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
