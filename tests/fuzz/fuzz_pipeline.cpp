// The whole command-line pipeline on arbitrary bytes: a parameter file, then an
// atom file (first load fits the view, a later one only updates the geometry),
// then the picture on a window-sized surface and every export, in memory.
//
// Input layout: two bytes give the parameter file's length (modulo the rest),
// one flag byte, then the parameter file, then the atom file.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "model/atom_file.h"
#include "model/defaults.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "render/emf_file.h"
#include "render/ngraph_script.h"
#include "render/postscript_file.h"
#include "render/renderer.h"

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
  return 0;
}
