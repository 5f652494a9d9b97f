// The whole command-line pipeline on arbitrary bytes: a parameter file, then an
// atom file (first load fits the view, a later one only updates the geometry),
// then the picture on a window-sized surface, the EPS, Ngraph and EMF texts in memory,
// and, when the flags ask, every row of the export table through Save as: the picture
// files (PNG rasterised, SVG and PDF without their hidden discs) at a small size, and
// the classic outputs with or without their hidden atoms. Save as writes them to links
// to /dev/null, so that nothing reaches a disk.
//
// Input layout: two bytes give the parameter file's length (modulo the rest),
// one flag byte, then the parameter file, then the atom file. Flags: 1 reads the
// parameter file, 2 shows the axes, 4 saves every export, 8 shades the picture files,
// 16 leaves their background out, 32 leaves the hidden atoms out; 64 and 128 choose
// the picture size.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "model/atom_file.h"
#include "model/defaults.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "render/emf_file.h"
#include "render/export_table.h"
#include "render/ngraph_script.h"
#include "render/postscript_file.h"
#include "render/projection.h"
#include "render/renderer.h"
#include "render/save_as.h"

namespace {

// A surface that draws nothing and checks the renderer's bookkeeping: every pen and
// brush is created before use, deleted exactly once, and the previous selection is
// restored after each figure.
class CheckingSurface : public DrawingSurface {
 public:
  ~CheckingSurface() override {
    if (livePens_ != 0 || liveBrushes_ != 0 || pen_ != 0 || brush_ != 0) std::abort();
  }
  SurfaceObject createSolidPen(int, Colour) override { return ++livePens_, ++next_; }
  SurfaceObject createSolidBrush(Colour) override { return ++liveBrushes_, ++next_; }
  SurfaceObject selectPen(SurfaceObject pen) override { return std::exchange(pen_, pen); }
  SurfaceObject selectBrush(SurfaceObject brush) override { return std::exchange(brush_, brush); }
  void deletePen(SurfaceObject pen) override {
    if (pen == 0 || pen == pen_ || --livePens_ < 0) std::abort();
  }
  void deleteBrush(SurfaceObject brush) override {
    if (brush == 0 || brush == brush_ || --liveBrushes_ < 0) std::abort();
  }
  void rectangle(int, int, int, int) override { requireSelection(true); }
  void ellipse(int, int, int, int) override { requireSelection(true); }
  void moveTo(int, int) override {}
  void lineTo(int, int) override { requireSelection(false); }
  MappingMode setMappingMode(MappingMode mode) override { return std::exchange(mode_, mode); }

 private:
  void requireSelection(bool brush) const {
    if (pen_ == 0 || (brush && brush_ == 0)) std::abort();
  }
  SurfaceObject next_ = 0, pen_ = 0, brush_ = 0;
  long livePens_ = 0, liveBrushes_ = 0;
  MappingMode mode_ = MappingMode::Pixels;
};

// A temporary folder holding "out.EXT" for every export's extension, each a link to
// /dev/null: Save as writes straight to the link's target (a device is not replaced).
class DiscardingFolder {
 public:
  DiscardingFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelto-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    for (const ExportFormat& row : exportFormats()) std::filesystem::create_symlink("/dev/null", pathFor(row));
  }
  ~DiscardingFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string pathFor(const ExportFormat& row) const {
    return (folder_ / (std::string("out.") + row.extension)).string();
  }

 private:
  std::filesystem::path folder_;
};

void saveEveryExport(std::uint8_t flags) {
  static const DiscardingFolder folder;
  static constexpr int kSizes[4][2] = {{1, 1}, {16, 9}, {64, 64}, {37, 101}};
  ExportOptions options;
  options.picture.width = kSizes[flags >> 6][0];
  options.picture.height = kSizes[flags >> 6][1];
  options.picture.shaded = (flags & 8) != 0;
  options.picture.transparent = (flags & 16) != 0;
  options.leaveOutHidden = (flags & 32) != 0;
  const PictureInput in = pictureInput(scene());
  for (const ExportFormat& row : exportFormats()) {
    Messages messages;
    // Every row writes a picture of any scene; a refusal is a fault.
    if (!saveAsByExtension(folder.pathFor(row), in, options, messages)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t rest = size - 3;
  const std::size_t paramLength = rest == 0 ? 0 : (data[0] | (data[1] << 8)) % (rest + 1);
  const std::uint8_t flags = data[2];
  const char* bytes = reinterpret_cast<const char*>(data + 3);

  resetScene();
  if (flags & 1) applyParamBytes(std::string_view(bytes, paramLength));

  const bool firstLoad = scene().lastSpecies == -1;
  loadAtomBytes(std::string_view(bytes + paramLength, rest - paramLength));
  if (scene().lastAtom >= 1) {
    if (firstLoad)
      initAll();
    else
      updateGeometry();
  }
  if (flags & 2) scene().showAxes = 1;

  {
    CheckingSurface window;
    renderScene(window, SurfaceRect{0, 0, 501, 400}, 0, -1);
    CheckingSurface page;
    renderScene(page, SurfaceRect{0, 0, 21000, 21000}, 2540, +1);
  }

  if (postScriptText("fuzz.eps").empty()) std::abort();
  if (ngraphScriptText().empty()) std::abort();
  (void)renderEmfBytes();
  std::string param;
  writeParamText(param);
  if (param.empty()) std::abort();
  if (flags & 4) saveEveryExport(flags);
  return 0;
}
