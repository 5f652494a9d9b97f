// Finding the atom under the pointer on a scene of 1M atoms, from the discs of the
// drawn 800 x 800 picture: over the model (found at once among the near atoms) and over
// the empty background (every disc looked at); and the text the status bar then shows.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QGuiApplication>
#include <cstdlib>

#include "bench_data.h"
#include "offscreen_main.h"
#include "model/atom_expression.h"
#include "model/scene_colours.h"
#include "model/scene_state.h"
#include "platform/painter_surface.h"
#include "render/atom_picking.h"
#include "render/renderer.h"

namespace {

constexpr int kSide = 800;

const Projection& drawnPicture() {
  static Projection drawn;
  static bool ready = false;
  if (!ready) {
    loadFccScene(1'000'000, 3);
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterSurface surface(painter);
    renderPicture(surface, pictureInput(scene()), SurfaceRect{0, 0, kSide, kSide}, 0, -1, &drawn);
    ready = true;
  }
  return drawn;
}

void pick(benchmark::State& state, double x, double y) {
  const Projection& drawn = drawnPicture();
  int found = 0;
  for (auto _ : state) {
    found = atomAt(drawn, x, y);
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
}

void BM_PickOverTheModel(benchmark::State& state) { pick(state, kSide / 2.0, kSide / 2.0); }
void BM_PickOverTheBackground(benchmark::State& state) { pick(state, 2, 2); }
BENCHMARK(BM_PickOverTheModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickOverTheBackground)->Unit(benchmark::kMillisecond);

// What the status bar says of the atom under the pointer when the file gives ten columns
// of numbers and the atoms are coloured by an expression over them (worked out for that
// atom alone): arg 0 colours by a column, arg 1 by the expression.
void BM_HoverText(benchmark::State& state) {
  const Projection& drawn = drawnPicture();
  SceneState& s = scene();
  const auto n = static_cast<std::size_t>(s.lastAtom + 1);
  if (s.atomQuantities.empty())
    for (const char* name : {"vx", "vy", "vz", "c_pe", "c_csym", "c_st[1]", "c_st[2]", "c_st[3]", "q", "v_t"}) {
      std::vector<double>& column = s.atomQuantities.add(name);
      column.resize(n);
      for (std::size_t i = 0; i < n; ++i) column[i] = 0.001 * static_cast<double>(i % 997) - 0.5;
    }
  AtomExpression quantity;
  AtomColours colours;
  if (parseAtomExpression(state.range(0) ? "|v| * 2 + c_pe" : "c_pe", quantity) ||
      colourSceneAtoms(s, quantity, ColourMap::Viridis, std::nullopt, false, colours))
    return state.SkipWithError("no colouring");
  const int atom = atomAt(drawn, kSide / 2.0, kSide / 2.0);
  std::size_t length = 0;
  for (auto _ : state) {
    const std::string text = hoverText(s, atom);
    length = text.size();
    benchmark::DoNotOptimize(length);
  }
  state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_HoverText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
