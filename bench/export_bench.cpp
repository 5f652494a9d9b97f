// Export timings for a scene of 1M atoms: PostScript, Ngraph and metafile files written
// to /tmp through the same functions as Save as, plus the metafile bytes of the
// clipboard. "MB" is the size of what was written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_data.h"
#include "model/atom_file.h"
#include "model/commit_frame.h"
#include "model/name_table.h"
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

// The command line's way from a native atom file to a PostScript file: reading, the
// first-load fit (nearest-neighbour distances, depth sort) and the file. Last: it leaves
// a scene of its own.
void BM_LoadFitPostScript(benchmark::State& state) {
  const BenchFile file("load_fit.txt", makeFccAtomText(kAtoms, 42));
  const std::string path = outPath(".eps");
  for (auto _ : state) {
    resetScene();
    Frame frame;
    readAtomFrameFile(file.path(), SpeciesNameTable::of(scene()), frame);
    commitAtomFileFrame(scene(), frame);
    Messages m;
    if (scene().lastAtom + 1 != kAtoms || !writePostScriptFile(path, "bench.eps", m)) state.SkipWithError("failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadFitPostScript)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
