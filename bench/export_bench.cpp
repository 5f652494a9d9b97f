// Export timings for a scene of 1M atoms: PostScript, Ngraph and metafile files written
// to /tmp through the same functions as Save as, plus the metafile bytes of the
// clipboard. "MB" is the size of what was written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_data.h"
#include "model/open_data.h"
#include "model/scene_state.h"
#include "render/emf_file.h"
#include "render/ngraph_script.h"
#include "render/postscript_file.h"

namespace {

constexpr int kAtoms = 1'000'000;

void loadScene() { loadColouredFccSceneOnce(kAtoms); }

std::string outPath(const char* extension) {
  return "/tmp/zelto_export_bench_" + std::to_string(::getpid()) + extension;
}

template <class Write>
void runFileBenchmark(benchmark::State& state, const char* extension, Write write) {
  loadScene();
  const std::string path = outPath(extension);
  for (auto _ : state) {
    if (!write(path)) state.SkipWithError("write failed");
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  std::remove(path.c_str());
}

void BM_PostScriptFile(benchmark::State& state) {
  runFileBenchmark(state, ".eps", [](const std::string& p) {
    Messages m;
    return writePostScriptFile(p, "bench.eps", m);
  });
}
BENCHMARK(BM_PostScriptFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NgraphFile(benchmark::State& state) {
  runFileBenchmark(state, ".ngp", [](const std::string& p) {
    Messages m;
    return writeNgraphScript(p, m);
  });
}
BENCHMARK(BM_NgraphFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmfFile(benchmark::State& state) {
  runFileBenchmark(state, ".emf", [](const std::string& p) {
    Messages m;
    return writeEmfFile(p, m);
  });
}
BENCHMARK(BM_EmfFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same texts in memory, without the disk.
void BM_PostScriptText(benchmark::State& state) {
  loadScene();
  std::size_t size = 0;
  for (auto _ : state) size = postScriptText("bench.eps").size();
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_PostScriptText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NgraphText(benchmark::State& state) {
  loadScene();
  std::size_t size = 0;
  for (auto _ : state) size = ngraphScriptText().size();
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_NgraphText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmfBytes(benchmark::State& state) {
  loadScene();
  std::size_t size = 0;
  for (auto _ : state) {
    const auto bytes = renderEmfBytes();
    if (!bytes) state.SkipWithError("metafile failed");
    size = bytes ? bytes->size() : 0;
  }
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_EmfBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// From a native file of 1M atoms to its PostScript: read, commit with the first fit,
// write. Registered last, as it replaces the scene the others share.
void BM_LoadFitPostScriptFile(benchmark::State& state) {
  const BenchFile data("export_load.xyz", makeFccAtomText(kAtoms, 42));
  const std::string path = outPath(".eps");
  for (auto _ : state) {
    resetScene();
    const OpenDataResult opened = openDataFile(data.path());
    Messages m;
    if (!opened.fitted || !writePostScriptFile(path, "bench.eps", m)) state.SkipWithError("load or write failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadFitPostScriptFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
