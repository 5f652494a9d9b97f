// Core model timings: loading an atom data file, the per-drag-step geometry update and
// the first-load fit, at 10k, 100k and 1M atoms. "peak_MB" is the process's peak
// resident memory so far (VmHWM).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench_data.h"
#include "io/gzip_stream.h"
#include "model/atom_file.h"
#include "model/defaults.h"
#include "model/geometry.h"
#include "model/scene_state.h"

namespace {

constexpr unsigned kSeed = 42;

void BM_loadAtomFile(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  resetScene();
  const BenchFile file(std::to_string(atoms) + ".xyz", makeFccAtomText(atoms, kSeed));
  if (file.path().empty()) {
    state.SkipWithError("cannot write the temporary file");
    return;
  }
  for (auto _ : state) {
    const AtomLoadResult result = loadAtomFile(file.path());
    benchmark::DoNotOptimize(result);
  }
  if (scene().lastAtom + 1 != atoms) state.SkipWithError("wrong atom count");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.bytes()));
  state.counters["file_MB"] = static_cast<double>(file.bytes()) / 1e6;
  state.counters["peak_MB"] = peakResidentMegabytes();
}

// Reading alone (no commit) of 1M atoms in 1, 2 and 8 pieces at once (0: as the program
// chooses), in the same build: the gain of reading on every core. The CPU time is that of
// all threads: what the pieces cost beyond the serial reading.
void BM_readAtomFileInParts(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  const BenchFile file("parts.xyz", makeFccAtomText(1'000'000, kSeed));
  Frame frame;
  for (auto _ : state) {
    std::optional<LineSource> source = LineSource::openFile(file.path(), LineSource::Gzip::Inflate);
    source->setSplit({parts, 0});
    const AtomLoadResult result = readAtomFrame(*source, {}, frame);
    benchmark::DoNotOptimize(result);
  }
  if (frame.atomCount() != 1'000'000) state.SkipWithError("wrong atom count");
}
BENCHMARK(BM_readAtomFileInParts)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same file gzip-compressed: inflated ahead on a thread of its own while it is parsed.
void BM_loadGzipAtomFile(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  resetScene();
  const BenchFile file(std::to_string(atoms) + ".xyz.gz", gzipCompress(makeFccAtomText(atoms, kSeed), 6));
  for (auto _ : state) {
    const AtomLoadResult result = loadAtomFile(file.path());
    benchmark::DoNotOptimize(result);
  }
  if (scene().lastAtom + 1 != atoms) state.SkipWithError("wrong atom count");
}

// The scene for the geometry benchmarks, loaded once per size.
void prepareScene(int atoms) {
  static int prepared = -1;
  if (prepared == atoms && scene().lastAtom + 1 == atoms) return;
  loadFccScene(atoms, kSeed);
  prepared = atoms;
}

void BM_updateGeometry(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  prepareScene(atoms);
  int step = 0;
  for (auto _ : state) {
    // As during a drag: a new angle each step.
    scene().theta = 5 + (step++ % 90);
    updateGeometry();
    benchmark::DoNotOptimize(scene().drawOrder.data());
  }
  state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_initViewParams(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  prepareScene(atoms);
  for (auto _ : state) {
    initViewParams();
    benchmark::DoNotOptimize(scene().atomRadius);
  }
  state.counters["peak_MB"] = peakResidentMegabytes();
}

}  // namespace

BENCHMARK(BM_loadAtomFile)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadGzipAtomFile)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_updateGeometry)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_initViewParams)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
