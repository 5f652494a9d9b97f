// Batch rendering of a trajectory by the program itself, process start included: a
// generated XYZ trajectory of 10,000-atom frames (an FCC block whose atoms drift from
// frame to frame) to 800 x 800 PNG files, one process at a time (a batch runs one per
// core). "per_frame" is the real time per drawn frame, "cpu_per_frame" the processor
// time of the program per drawn frame (seconds), for: one process per frame (--frame),
// one process over a block of frames (what a task of --task-count runs), and the last
// of four tasks, which also reads the frames before its block without drawing them.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for
// medians.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_data.h"

// The program is built with the window (ZELTO_BUILD_GUI); without it there is nothing to run.
#ifdef ZELTO_PROGRAM
namespace {

constexpr int kAtoms = 10'000;
constexpr int kFrames = 40;

// Frame k of the trajectory as XYZ text: the FCC block, each atom moved by k steps
// of its own small drift.
std::string trajectoryText() {
  const std::vector<FccAtom> atoms = makeFccAtoms(kAtoms, 11);
  std::string text;
  for (int k = 0; k < kFrames; ++k) {
    text += std::to_string(atoms.size()) + "\nframe " + std::to_string(k + 1) + "\n";
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      const FccAtom& a = atoms[i];
      char line[128];
      char* p = line;
      const char* name = a.species ? "Au " : "Cu ";
      for (const char* c = name; *c; ++c) *p++ = *c;
      const double drift[3] = {0.002 * static_cast<double>(i % 7), -0.003 * static_cast<double>(i % 5),
                               0.001 * static_cast<double>(i % 3)};
      const double at[3] = {a.x, a.y, a.z};
      for (int d = 0; d < 3; ++d) {
        p = std::to_chars(p, line + sizeof line, at[d] + k * drift[d], std::chars_format::fixed, 5).ptr;
        *p++ = d < 2 ? ' ' : '\n';
      }
      text.append(line, p);
    }
  }
  return text;
}

// The trajectory, written once, and a folder for the pictures.
struct Workspace {
  Workspace() : trajectory("zelto_batch_trajectory.xyz", trajectoryText()) {
    std::filesystem::create_directories(folder);
  }
  ~Workspace() { std::filesystem::remove_all(folder); }
  BenchFile trajectory;
  std::string folder = "/tmp/zelto_batch_frames_" + std::to_string(::getpid());
};

Workspace& workspace() {
  static Workspace w;
  return w;
}

// Runs the program with these arguments before the trajectory; false when it failed.
bool runProgram(const std::string& arguments) {
  const std::string command = std::string("'") + ZELTO_PROGRAM + "' --size 800x800 " + arguments + " '" +
                              workspace().trajectory.path() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

// The processor time the finished children used so far (user and system), in seconds.
double childrenSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Real and processor time per drawn frame: on a machine others use too, the processor
// time is what one core would take.
void perFrame(benchmark::State& state, int drawnPerIteration, double childrenBefore) {
  const double frames = static_cast<double>(drawnPerIteration) * static_cast<double>(state.iterations());
  state.counters["per_frame"] = benchmark::Counter(
      drawnPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["cpu_per_frame"] = (childrenSeconds() - childrenBefore) / frames;
}

void BM_ProcessPerFrame(benchmark::State& state) {
  const std::string out = workspace().folder + "/single.png";
  int frame = 0;
  const double before = childrenSeconds();
  for (auto _ : state)
    if (!runProgram("--frame " + std::to_string(frame++ % kFrames + 1) + " --export '" + out + "'"))
      state.SkipWithError("the program failed");
  perFrame(state, 1, before);
}
BENCHMARK(BM_ProcessPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_OneTaskOf20Frames(benchmark::State& state) {
  const std::string out = workspace().folder + "/task_%04d.png";
  const double before = childrenSeconds();
  for (auto _ : state)
    if (!runProgram("--frames 1:20 --task-index 0 --task-count 1 --export '" + out + "'"))
      state.SkipWithError("the program failed");
  perFrame(state, 20, before);
}
BENCHMARK(BM_OneTaskOf20Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LastOfFourTasks(benchmark::State& state) {
  const std::string out = workspace().folder + "/last_%04d.png";
  const double before = childrenSeconds();
  for (auto _ : state)
    if (!runProgram("--frames 1:" + std::to_string(kFrames) + " --task-index 3 --task-count 4 --export '" + out + "'"))
      state.SkipWithError("the program failed");
  perFrame(state, kFrames / 4, before);
}
BENCHMARK(BM_LastOfFourTasks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
#endif

BENCHMARK_MAIN();
