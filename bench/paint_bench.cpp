// Painting the scene into an 800 x 800 image through the same painter surface the
// view uses (aliased, pens and brushes cached by colour).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <utility>

#include "bench_data.h"
#include "offscreen_main.h"
#include "model/scene_state.h"
#include "platform/painter_surface.h"
#include "render/renderer.h"

namespace {

constexpr int kSide = 800;

void paintScene(benchmark::State& state) {
  loadFccScene(static_cast<int>(state.range(0)), 7);
  // Two colours per species so the cache sees more than one pen and brush.
  SceneState& s = scene();
  s.fillR[1] = 200, s.fillG[1] = 120, s.fillB[1] = 40;
  s.lineR[1] = 90;
  QImage image(kSide, kSide, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSurface surface(painter);
    renderScene(surface, SurfaceRect{0, 0, kSide, kSide}, 0, -1);
  }
  benchmark::DoNotOptimize(image.constBits());
  state.counters["atoms"] = static_cast<double>(state.range(0));
}

// The renderer's own share (projection, order walk) with a surface that draws nothing.
class NullSurface final : public DrawingSurface {
 public:
  SurfaceObject createSolidPen(int, Colour c) override { return SurfaceObject(c) + 1; }
  SurfaceObject createSolidBrush(Colour c) override { return SurfaceObject(c) + 1; }
  SurfaceObject selectPen(SurfaceObject p) override { return std::exchange(pen_, p); }
  SurfaceObject selectBrush(SurfaceObject b) override { return std::exchange(brush_, b); }
  void deletePen(SurfaceObject) override {}
  void deleteBrush(SurfaceObject) override {}
  void rectangle(int l, int t, int r, int b) override { sum_ += l + t + r + b; }
  void ellipse(int l, int t, int r, int b) override { sum_ += l + t + r + b; }
  void moveTo(int x, int y) override { sum_ += x + y; }
  void lineTo(int x, int y) override { sum_ += x + y; }
  MappingMode setMappingMode(MappingMode m) override { return std::exchange(mode_, m); }
  long long sum() const { return sum_; }

 private:
  SurfaceObject pen_ = 0, brush_ = 0;
  MappingMode mode_ = MappingMode::Pixels;
  long long sum_ = 0;
};

void renderToNullSurface(benchmark::State& state) {
  loadFccScene(static_cast<int>(state.range(0)), 7);
  for (auto _ : state) {
    NullSurface surface;
    renderScene(surface, SurfaceRect{0, 0, kSide, kSide}, 0, -1);
    benchmark::DoNotOptimize(surface.sum());
  }
}

}  // namespace

BENCHMARK(renderToNullSurface)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(paintScene)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
