// Colouring by a quantity at 10^6 atoms: the 1M-atom FCC block as a 1000 x 1000 PNG and
// as SVG (in memory), without colouring (coloured 0) and coloured by a column of random
// values with the legend (coloured 1), the colouring of the scene's atoms included.
// The quantity is timed alone too, and as the window colours each frame. Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <random>

#include "bench_data.h"
#include "model/scene_colours.h"
#include "model/scene_state.h"
#include "render/picture_files.h"

namespace {

constexpr int kAtoms = 1'000'000;

// The block, with a column c_pe of random values once.
void loadScene() {
  loadColouredFccSceneOnce(kAtoms);
  SceneState& s = scene();
  if (s.atomQuantities.find("c_pe")) return;
  std::mt19937 random(5);
  std::normal_distribution<double> energy(-3.5, 0.4);
  std::vector<double>& column = s.atomQuantities.add("c_pe");
  for (int i = 0; i <= s.lastAtom; ++i) column.push_back(energy(random));
}

AtomExpression quantity() {
  AtomExpression e;
  parseAtomExpression("c_pe", e);
  return e;
}

void colourOrNot(bool coloured) {
  SceneState& s = scene();
  if (!coloured) {
    clearSceneColours(s);
    return;
  }
  AtomColours colours;
  colourSceneAtoms(s, quantity(), ColourMap::Viridis, std::nullopt, true, colours);
}

void BM_ColourByPicture(benchmark::State& state) {
  loadScene();
  const auto kind = static_cast<PictureFileKind>(state.range(0));
  const bool coloured = state.range(1) != 0;
  std::size_t size = 0;
  for (auto _ : state) {
    colourOrNot(coloured);
    const std::optional<std::string> bytes = pictureFileBytes(kind, pictureInput(scene()), PictureOptions{});
    size = bytes ? bytes->size() : 0;
  }
  clearSceneColours(scene());
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_ColourByPicture)
    ->ArgNames({"kind", "coloured"})
    ->Args({static_cast<int>(PictureFileKind::Png), 0})
    ->Args({static_cast<int>(PictureFileKind::Png), 1})
    ->Args({static_cast<int>(PictureFileKind::Svg), 0})
    ->Args({static_cast<int>(PictureFileKind::Svg), 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ColourSceneAtoms(benchmark::State& state) {
  loadScene();
  for (auto _ : state) colourOrNot(true);
  clearSceneColours(scene());
}
BENCHMARK(BM_ColourSceneAtoms)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the window does on the window's thread for each frame while its Colour by dialog
// has chosen a quantity: the new atoms coloured over the range kept.
void BM_ColourNewFrame(benchmark::State& state) {
  loadScene();
  SceneState& s = scene();
  s.colourChoice.quantity = quantity();
  colourNewAtoms(s, false);  // keeps the first range
  for (auto _ : state) colourNewAtoms(s, true);
  s.colourChoice = ColourChoice{};
  clearSceneColours(s);
}
BENCHMARK(BM_ColourNewFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
