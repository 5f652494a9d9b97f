// Next frame in the window: reading the next frame of an extended XYZ trajectory of
// 100,000 atoms a frame, committing it (commitFrame keeping the view, updateGeometry)
// and painting the view's 800 x 800 picture, as one step. Target: 60 ms or less.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <string>

#include "app/trajectory_session.h"
#include "app/view_picture.h"
#include "bench_data.h"
#include "offscreen_main.h"
#include "formats/trajectory.h"
#include "model/commit_frame.h"
#include "model/scene_state.h"

namespace {

constexpr int kFrames = 8;
constexpr int kSide = 800;

std::string trajectoryText(int atoms) {
  std::string text;
  for (int f = 0; f < kFrames; ++f) text += makeFccExtendedXyz(atoms, 100 + static_cast<unsigned>(f));
  return text;
}

void nextFrame(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  const BenchFile file("frame_step.xyz", trajectoryText(atoms));
  Messages messages;
  std::unique_ptr<Trajectory> trajectory = Trajectory::open(file.path(), FormatId::Xyz, messages);
  if (!trajectory) return state.SkipWithError("cannot open the trajectory");
  trajectory->buildIndex({}, [&] { return trajectory->frameCount() >= 1; });
  Frame first;
  if (!trajectory->readFrame(0, first, messages)) return state.SkipWithError("the first frame was refused");
  resetScene();
  commitFrame(scene(), first, FrameSource::NewFile);
  TrajectorySession session;
  session.start(std::move(trajectory));
  session.waitForIndex();
  ViewPicture picture;
  picture.image(QSize(kSide, kSide), 1.0, Qt::white);
  for (auto _ : state) {
    if (!session.goTo((session.current() + 1) % session.frameCount())) state.SkipWithError("a frame was refused");
    picture.invalidate();
    benchmark::DoNotOptimize(picture.image(QSize(kSide, kSide), 1.0, Qt::white).constBits());
  }
  state.counters["atoms"] = atoms;
}

}  // namespace

BENCHMARK(nextFrame)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
