// Opening a data file of 1M atoms from the window: the reading runs off the window's
// thread, which keeps a 5 ms timer ticking; "longest_gap_ms" is the longest pause of the
// window's event loop during the load (the commit into the scene included).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "app/background_load.h"
#include <QEventLoop>

#include "app/view_picture.h"
#include "formats/trajectory.h"
#include "bench_data.h"
#include "model/scene_state.h"
#include "event_loop_gaps.h"
#include "offscreen_main.h"

namespace {

const std::string& dataFile() {
  static const std::string path = [] {
    const std::string p = "/tmp/zelto_load_bench_" + std::to_string(::getpid()) + ".xyz";
    std::ofstream(p, std::ios::binary) << makeFccAtomText(1'000'000, 5);
    return p;
  }();
  return path;
}

void loadWhileTicking(benchmark::State& state, bool firstLoad) {
  const std::string& path = dataFile();
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (firstLoad) {
      resetScene();
    } else if (scene().lastAtom < 0) {
      openDataFileInBackground(path);
    }
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 gap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      gap = std::max(gap, now - last);
      last = now;
    });
    state.ResumeTiming();
    clock.start();
    ticker.start();
    const BackgroundLoad load = openDataFileInBackground(path);
    const qint64 end = clock.nsecsElapsed();
    gap = std::max(gap, end - last);  // the commit, after the last tick
    ticker.stop();
    if (load.opened.outcome != OpenDataOutcome::Loaded) state.SkipWithError("not loaded");
    longest = std::max(longest, double(gap) / 1e6);
  }
  state.counters["longest_gap_ms"] = longest;
}

// An XYZ file of state.range(0) atoms opened as the window opens a file of another
// format (its first frame read, fitted and committed off the window's thread), with the
// same ticking timer; "first_paint_ms" is the view's first 800 x 800 picture after it.
void BM_LoadXyz(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  const std::string path = "/tmp/zelto_load_bench_" + std::to_string(::getpid()) + "_big.xyz";
  std::ofstream(path, std::ios::binary) << makeFccExtendedXyz(atoms, 5);
  double longest = 0, paint = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resetScene();
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 gap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      gap = std::max(gap, now - last);
      last = now;
    });
    state.ResumeTiming();
    clock.start();
    ticker.start();
    ForeignFileOpen open = openForeignFileInBackground(path, FormatId::Xyz);
    const qint64 end = clock.nsecsElapsed();
    gap = std::max(gap, end - last);  // the commit, after the last tick
    ticker.stop();
    if (!open.trajectory) state.SkipWithError("not loaded");
    longest = std::max(longest, double(gap) / 1e6);
    state.PauseTiming();
    ViewPicture picture;
    clock.restart();
    benchmark::DoNotOptimize(picture.image(QSize(800, 800), 1.0, Qt::white).constBits());
    paint = std::max(paint, double(clock.nsecsElapsed()) / 1e6);
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  state.counters["longest_gap_ms"] = longest;
  state.counters["first_paint_ms"] = paint;
  state.counters["peak_MB"] = peakResidentMegabytes();
  resetScene();
}

// The same file opened, then its first 800 x 800 picture drawn as the window draws it
// (off its thread), the probe ticking throughout: "longest_gap_ms" is the longest pause
// of the window's event loop from the open until the picture is in; "picture_ms" the
// time from the load's end until then.
void BM_LoadAndFirstPicture(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  const std::string path = "/tmp/zelto_load_bench_" + std::to_string(::getpid()) + "_first.xyz";
  std::ofstream(path, std::ios::binary) << makeFccExtendedXyz(atoms, 5);
  double longest = 0, pictureMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resetScene();
    ViewPicture picture;
    QEventLoop waiting;
    picture.drawOffThread([&] { waiting.quit(); });
    state.ResumeTiming();
    EventLoopGaps gaps;
    const ForeignFileOpen open = openForeignFileInBackground(path, FormatId::Xyz);
    if (!open.trajectory) state.SkipWithError("not loaded");
    const double loaded = gaps.elapsedMs();
    picture.image(QSize(800, 800), 1.0, Qt::white);
    if (picture.drawing()) waiting.exec();
    if (picture.image().isNull()) state.SkipWithError("no picture");
    pictureMs = std::max(pictureMs, gaps.elapsedMs() - loaded);
    longest = std::max(longest, gaps.longestMs());
  }
  std::remove(path.c_str());
  state.counters["longest_gap_ms"] = longest;
  state.counters["picture_ms"] = pictureMs;
  state.counters["peak_MB"] = peakResidentMegabytes();
  resetScene();
}

void BM_FirstLoad(benchmark::State& state) { loadWhileTicking(state, true); }
void BM_LaterLoad(benchmark::State& state) { loadWhileTicking(state, false); }
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LaterLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadAndFirstPicture)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_LoadXyz)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int status = runOffscreenBenchmarks<QApplication>(argc, argv);
  std::remove(dataFile().c_str());
  return status;
}
