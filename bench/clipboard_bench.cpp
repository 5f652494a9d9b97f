// Copy to ClipBoard on a scene of 1M atoms through the Qt platform: the copy command
// itself (no format is rendered there, the scene is kept as it was), and what a program
// waits for when it pastes one format for the first time.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstdlib>

#include "app/clipboard_copy.h"
#include "bench_data.h"
#include "model/scene_state.h"
#include "platform/qt_platform.h"

namespace {

constexpr int kAtoms = 1'000'000;

void prepare() {
  static bool ready = false;
  if (ready) return;
  loadFccScene(kAtoms, 42);
  ready = true;
}

void BM_CopyCommand(benchmark::State& state) {
  prepare();
  for (auto _ : state) copyPictureToClipboard();
  benchmark::DoNotOptimize(QGuiApplication::clipboard()->mimeData());
}
BENCHMARK(BM_CopyCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

void pasteFirst(benchmark::State& state, const char* mimeType) {
  prepare();
  qsizetype size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    copyPictureToClipboard();
    state.ResumeTiming();
    size = QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(mimeType)).size();
  }
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}
void BM_PasteEmf(benchmark::State& state) { pasteFirst(state, "image/x-emf"); }
void BM_PasteSvg(benchmark::State& state) { pasteFirst(state, "image/svg+xml"); }
void BM_PastePng(benchmark::State& state) { pasteFirst(state, "image/png"); }
BENCHMARK(BM_PasteEmf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteSvg)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PastePng)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  QtPlatform platform;
  setPlatform(&platform);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  setPlatform(nullptr);
  return 0;
}
