// Finding the atom under the pointer on a scene of 1M atoms, from the discs of the
// drawn 800 x 800 picture: over the model (found at once among the near atoms) and over
// the empty background (every disc looked at).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QGuiApplication>
#include <cstdlib>

#include "bench_data.h"
#include "offscreen_main.h"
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

}  // namespace

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
