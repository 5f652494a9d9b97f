// Next frame in the window: reading the next frame of an extended XYZ trajectory of
// 100,000 atoms a frame, committing it (commitFrame keeping the view, updateGeometry)
// and painting the view's 800 x 800 picture, as one step. Target: 60 ms or less.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QElapsedTimer>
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

// The iteration counts at the registrations below are multiples of this, so a run goes through
// whole rounds of the frames.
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
  // The predicate turns true as soon as one frame is indexed, which is all that reading frame 0
  // needs; the session waits for the rest of the index below.
  trajectory->buildIndex({}, [&] { return trajectory->frameCount() >= 1; });
  Frame first;
  if (!trajectory->readFrame(0, first, messages)) return state.SkipWithError("the first frame was refused");
  resetScene();
  // The first frame is committed as a new file before the session starts, so that the timed steps
  // move on from a scene already in place.
  commitFrame(scene(), first, FrameSource::NewFile);
  TrajectorySession session;
  // Ownership passes to the session, so `trajectory` must not be used after this line. The wait
  // that follows keeps indexing out of the timed steps and settles frameCount(), the modulus in
  // the loop.
  session.start(std::move(trajectory));
  session.waitForIndex();
  ViewPicture picture;
  // Paints once before the loop, so the cost of a first picture is not counted as part of a step.
  picture.image(QSize(kSide, kSide), 1.0, Qt::white);
  for (auto _ : state) {
    // Wraps from the last frame to the first: at frame 7 of 8, (7 + 1) % 8 is 0.
    if (!session.goTo((session.current() + 1) % session.frameCount())) state.SkipWithError("a frame was refused");
    picture.invalidate();
    benchmark::DoNotOptimize(picture.image(QSize(kSide, kSide), 1.0, Qt::white).constBits());
  }
  state.counters["atoms"] = atoms;
}

// The step's parts one at a time, to see where its time goes: the reading of a frame,
// its commit into the scene, and the paint of the picture.
void frameParts(benchmark::State& state) {
  // Setup as in nextFrame, but without a session: the loop calls readFrame and commitFrame itself
  // so that each can be timed separately.
  const int atoms = static_cast<int>(state.range(0));
  const BenchFile file("frame_parts.xyz", trajectoryText(atoms));
  Messages messages;
  std::unique_ptr<Trajectory> trajectory = Trajectory::open(file.path(), FormatId::Xyz, messages);
  if (!trajectory) return state.SkipWithError("cannot open the trajectory");
  // The predicate never turns true, so the index covers the whole file before the loop takes
  // frameCount() as its modulus.
  trajectory->buildIndex({}, [] { return false; });
  Frame first;
  if (!trajectory->readFrame(0, first, messages)) return state.SkipWithError("the first frame was refused");
  resetScene();
  commitFrame(scene(), first, FrameSource::NewFile);
  ViewPicture picture;
  double readMs = 0, commitMs = 0, paintMs = 0;
  std::size_t index = 0;
  for (auto _ : state) {
    index = (index + 1) % trajectory->frameCount();
    // A new Frame each time, so the reading includes allocating its arrays. It is destroyed after
    // the last clock reading, which puts that cost in the benchmark's total but in none of the
    // three parts.
    Frame frame;
    QElapsedTimer clock;
    clock.start();
    if (!trajectory->readFrame(index, frame, messages)) state.SkipWithError("a frame was refused");
    readMs += double(clock.nsecsElapsed()) / 1e6;
    // Restarting after the sum is updated leaves the bookkeeping out of the next part. Nanoseconds
    // are divided by 1e6, so 12,500,000 ns adds 12.5 ms.
    clock.restart();
    commitFrame(scene(), frame, FrameSource::NextFrame);
    commitMs += double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    picture.invalidate();
    benchmark::DoNotOptimize(picture.image(QSize(kSide, kSide), 1.0, Qt::white).constBits());
    paintMs += double(clock.nsecsElapsed()) / 1e6;
  }
  // Turns the three sums into means per step.
  const auto steps = static_cast<double>(state.iterations());
  state.counters["read_ms"] = readMs / steps;
  state.counters["commit_ms"] = commitMs / steps;
  state.counters["paint_ms"] = paintMs / steps;
}

}  // namespace

// Eight iterations read each of the 8 frames once, in the order 1 to 7 and then 0.
BENCHMARK(frameParts)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

// Sixteen steps go round the 8 frames twice. Each repetition runs nextFrame from the start, setup
// included, and only the aggregates are printed.
BENCHMARK(nextFrame)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(nextFrame)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return runOffscreenBenchmarks(argc, argv); }
