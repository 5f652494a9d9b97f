// The whole command-line pipeline on arbitrary bytes: a parameter file, then an
// atom file (first load fits the view, a later one only updates the geometry),
// then the picture on a window-sized surface and every export, in memory.
//
// Input layout: two bytes give the parameter file's length (modulo the rest),
// one flag byte, then the parameter file, then the atom file.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/atom_file.h"
#include "model/defaults.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "render/emf_file.h"
#include "render/ngraph_script.h"
#include "render/postscript_file.h"
#include "render/recording_surface.h"
#include "render/renderer.h"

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

  RecordingSurface window;
  renderScene(window, SurfaceRect{0, 0, 501, 400}, 0, -1);
  RecordingSurface page;
  renderScene(page, SurfaceRect{0, 0, 21000, 21000}, 2540, +1);

  if (postScriptText("fuzz.eps").empty()) std::abort();
  if (ngraphScriptText().empty()) std::abort();
  (void)renderEmfBytes();
  std::string param;
  writeParamText(param);
  if (param.empty()) std::abort();
  return 0;
}
