// Parameter file with 100 species: text written and read back in memory, and the
// Write param / Read param commands on a file in /tmp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "model/scene_state.h"
#include "paramfile/param_file.h"

namespace {

void loadHundredSpecies() {
  resetScene();
  SceneState& s = scene();
  s.topOrientation = 3, s.phi = 75, s.theta = 5, s.zoom = 100;
  s.eyeDistance = 123.456, s.atomRadius = 1.4142, s.screenEdge = 52.5;
  s.centerX = 10.25, s.centerY = -3.5, s.centerZ = 0.125;
  for (int i = 0; i < kSpeciesCapacity; ++i) {
    const std::string name = "S" + std::to_string(i);
    // copy() adds no terminator; the longest name, S99, has three characters, so none is cut at
    // four.
    name.copy(s.speciesName[i], 4);
    // Dividing by 97.0 gives mostly long fractions, so the number formatting has real work: i = 1
    // gives 0.5103..., i = 97 gives 1.5.
    s.radiusFactor[i] = 0.5 + i / 97.0;
    // The colours stay within 0 to 255: the last species, 99, gets 99, 198 and 156.
    s.fillR[i] = i, s.fillG[i] = 2 * i, s.fillB[i] = 255 - i;
    s.lineR[i] = s.lineG[i] = s.lineB[i] = 0;
  }
  // An index, not a count: 99 for 100 species.
  s.lastSpecies = kSpeciesCapacity - 1;
}

void BM_ParamTextWriteAndRead(benchmark::State& state) {
  loadHundredSpecies();
  // Reading applies the text to the same scene it was written from, so every round starts from the
  // previous round's result.
  for (auto _ : state) {
    std::string text;
    writeParamText(text);
    if (applyParamBytes(text) != ParamReadStatus::Applied) state.SkipWithError("not applied");
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_ParamTextWriteAndRead)->Unit(benchmark::kMicrosecond);

void BM_ParamCommandsOnFile(benchmark::State& state) {
  loadHundredSpecies();
  // The process id keeps runs at the same time from sharing a file.
  const std::string path = "/tmp/zelto_param_bench_" + std::to_string(::getpid()) + ".zlp";
  for (auto _ : state) {
    Messages messages;
    // The read is tried only if the write succeeded.
    if (!writeParamCommand(path, messages) || !readParamCommand(path, messages)) state.SkipWithError("command failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ParamCommandsOnFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
