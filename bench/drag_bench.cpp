// One drag step of the mouse turning the model: the movement handler, the view
// dialog's refresh and apply (updateGeometry inside), and the repaint of an
// 800 x 800 view through the painter surface the view uses; without and with bonds
// ("bonds" counts them: 12 an atom of the FCC block).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

#include "app/mouse.h"
#include "app/view_picture.h"
#include "bench_data.h"
#include "event_loop_gaps.h"
#include "dialogs/dialog_coordinator.h"
#include "model/geometry.h"
#include "model/scene_bonds.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "platform/painter_surface.h"
#include "render/renderer.h"
#include "resources/command_ids.h"

namespace {

constexpr int kSide = 800;

QApplication& application() {
  static int argc = 1;
  static char name[] = "drag_bench";
  static char* argv[] = {name, nullptr};
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void dragStep(benchmark::State& state) {
  application();
  loadFccScene(static_cast<int>(state.range(0)), 11);
  if (state.range(1) != 0) showBonds(scene(), true);
  QWidget view;
  view.resize(kSide, kSide);
  view.show();
  setDialogHost(&view);
  bool repaintRequested = false;
  shellHooks().sendCommand = [&](int id) {
    if (scene().lastAtom == -1) return;
    if (id == cmd::ID_OPTION_VIEW_PARAMS) toggleViewDialog();
    if (id == cmd::ID_REDRAW) repaintRequested = true;
  };
  QImage image(kSide, kSide, QImage::Format_RGB32);

  // Open the dialog and set the anchor at mid-height, where at the fitted phi of 75
  // a horizontal movement of 10 pixels turns theta by one degree.
  constexpr int y = kSide / 2;
  onViewMouseMove(MK_LBUTTON, 400, y, kSide, kSide);
  onViewMouseMove(MK_LBUTTON, 400, y, kSide, kSide);
  int x = 400;
  for (auto _ : state) {
    x = x == 400 ? 390 : 400;
    repaintRequested = false;
    onViewMouseMove(MK_LBUTTON, x, y, kSide, kSide);
    if (!repaintRequested) state.SkipWithError("the drag step did not turn the model");
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSurface surface(painter);
    renderScene(surface, SurfaceRect{0, 0, kSide, kSide}, 0, -1);
  }
  benchmark::DoNotOptimize(image.constBits());
  state.counters["atoms"] = static_cast<double>(state.range(0));
  state.counters["bonds"] = static_cast<double>(scene().bonds.bonds.size());
  destroyDialogWindows();
  setDialogHost(nullptr);
  shellHooks().sendCommand = nullptr;
  resetScene();
}

// The drag of a large scene as the window draws it: while the mouse moves, the reduced
// picture of the atoms the last exact picture showed ("shown" counts them), the full
// order waiting; "first_ms" is the first step, which finds them, and "exact_ms" the
// exact picture when the mouse stops (the full order, then the picture).
void reducedDragStep(benchmark::State& state) {
  application();
  const int atoms = static_cast<int>(state.range(0));
  loadFccScene(atoms, 11);
  QWidget view;
  view.resize(kSide, kSide);
  view.show();
  setDialogHost(&view);
  bool repaintRequested = false;
  shellHooks().sendCommand = [&](int id) {
    if (id == cmd::ID_OPTION_VIEW_PARAMS) toggleViewDialog();
    if (id == cmd::ID_REDRAW) repaintRequested = true;
  };
  ViewPicture picture;
  auto paint = [&] {
    picture.invalidate();
    return picture.image(QSize(kSide, kSide), 1.0, Qt::white).constBits();
  };
  paint();  // the exact picture the drag starts from
  constexpr int y = kSide / 2;
  onViewMouseMove(MK_LBUTTON, 400, y, kSide, kSide);
  onViewMouseMove(MK_LBUTTON, 400, y, kSide, kSide);
  holdGeometry();
  QElapsedTimer clock;
  clock.start();
  onViewMouseMove(MK_LBUTTON, 390, y, kSide, kSide);
  paint();
  state.counters["first_ms"] = double(clock.nsecsElapsed()) / 1e6;
  if (!picture.reduced()) state.SkipWithError("the drag did not draw a reduced picture");
  state.counters["shown"] = static_cast<double>(picture.drawn().discs.size());
  int x = 390;
  for (auto _ : state) {
    x = x == 400 ? 390 : 400;
    repaintRequested = false;
    onViewMouseMove(MK_LBUTTON, x, y, kSide, kSide);
    if (!repaintRequested) state.SkipWithError("the drag step did not turn the model");
    benchmark::DoNotOptimize(paint());
  }
  clock.restart();
  releaseGeometry();
  paint();
  state.counters["exact_ms"] = double(clock.nsecsElapsed()) / 1e6;
  state.counters["atoms"] = static_cast<double>(atoms);
  state.counters["peak_MB"] = peakResidentMegabytes();
  destroyDialogWindows();
  setDialogHost(nullptr);
  shellHooks().sendCommand = nullptr;
  resetScene();
}

// The exact picture when a drag of a large scene stops, the stall probe ticking: drawn
// at once on the window's thread (offThread 0: the order of every atom, then the
// picture), or off it (1: the order found there with the picture). "longest_gap_ms" is
// the longest pause of the event loop until the picture is in.
void dragStop(benchmark::State& state) {
  application();
  const int atoms = static_cast<int>(state.range(0));
  const bool offThread = state.range(1) != 0;
  loadFccScene(atoms, 11);
  ViewPicture picture;
  QEventLoop waiting;
  if (offThread) picture.drawOffThread([&] { waiting.quit(); });
  auto paint = [&] {
    picture.invalidate();
    picture.image(QSize(kSide, kSide), 1.0, Qt::white);
    if (picture.drawing()) waiting.exec();
  };
  paint();  // the exact picture the drag starts from
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    holdGeometry();
    scene().theta += 7;
    updateGeometry();
    paint();  // reduced
    if (!picture.reduced()) state.SkipWithError("the drag did not draw a reduced picture");
    state.ResumeTiming();
    EventLoopGaps gaps;
    if (offThread)
      endGeometryHold();
    else
      releaseGeometry();
    paint();
    longest = std::max(longest, gaps.longestMs());
    if (geometryPending() || picture.reduced()) state.SkipWithError("the drag stop left the order waiting");
  }
  state.counters["longest_gap_ms"] = longest;
  state.counters["peak_MB"] = peakResidentMegabytes();
  resetScene();
}

}  // namespace

BENCHMARK(dragStop)
    ->ArgNames({"atoms", "offThread"})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Args({10'000'000, 0})
    ->Args({10'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

BENCHMARK(reducedDragStep)
    ->ArgName("atoms")
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

BENCHMARK(dragStep)
    ->ArgNames({"atoms", "bonds"})
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Args({1'000'000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
