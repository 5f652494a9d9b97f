// Picture files of the 1M-atom FCC block, written to /tmp through Save as's writers:
// SVG (plain and gzip-compressed) and PDF at the default 1000 x 1000 (hidden discs left out), PNG at 2000 x 2000 flat
// and shaded, PNG at 1000 x 1000 without and with bonds, and the hidden-disc test alone. Timings include the
// projection; "MB" is the size written, "kept" the discs left in the vector files. Then a frame of a batch: a
// 10,000-atom file to an 800 x 800 PNG in the process, and by the program started for
// it, with the program's start alone (real time). Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_data.h"
#include "model/open_data.h"
#include "model/scene_bonds.h"
#include "model/scene_state.h"
#include "render/hidden_discs.h"
#include "render/picture_files.h"

namespace {

constexpr int kAtoms = 1'000'000;

void loadScene() { loadColouredFccSceneOnce(kAtoms); }

void pictureFile(benchmark::State& state, PictureFileKind kind, const char* extension, PictureOptions options) {
  loadScene();
  const std::string path = "/tmp/zelto_picture_bench_" + std::to_string(::getpid()) + extension;
  const PictureInput in = pictureInput(scene());
  for (auto _ : state) {
    Messages messages;
    if (!writePictureFile(kind, path, in, options, messages)) state.SkipWithError("write failed");
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  std::remove(path.c_str());
}

void BM_SvgFile(benchmark::State& state) { pictureFile(state, PictureFileKind::Svg, ".svg", PictureOptions{}); }
BENCHMARK(BM_SvgFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SvgzFile(benchmark::State& state) { pictureFile(state, PictureFileKind::Svgz, ".svgz", PictureOptions{}); }
BENCHMARK(BM_SvgzFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PdfFile(benchmark::State& state) { pictureFile(state, PictureFileKind::Pdf, ".pdf", PictureOptions{}); }
BENCHMARK(BM_PdfFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PngFile2000(benchmark::State& state) {
  PictureOptions options;
  options.width = options.height = 2000;
  options.shaded = state.range(0) != 0;
  pictureFile(state, PictureFileKind::Png, ".png", options);
}
BENCHMARK(BM_PngFile2000)->ArgName("shaded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 1000 x 1000 PNG without and with the bonds (about 6 million, 12 an atom): each
// atom's half bonds drawn before its disc. "bonds" counts them.
void BM_PngFile1000Bonds(benchmark::State& state) {
  loadScene();
  SceneState& s = scene();
  const bool bonds = state.range(0) != 0;
  if (bonds && s.bonds.bonds.empty()) showBonds(s, true);
  s.showBonds = bonds;
  pictureFile(state, PictureFileKind::Png, ".png", PictureOptions{});
  state.counters["bonds"] = static_cast<double>(bonds ? s.bonds.bonds.size() : 0);
  s.showBonds = false;
}
BENCHMARK(BM_PngFile1000Bonds)->ArgName("bonds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The picture of the pixels alone, with the bonds: the discs projected and the bonds of
// each atom listed with how far its half bonds reach, which the rasteriser makes as it
// draws ("all" counts the half bonds the files draw).
void BM_PixelPictureBonds(benchmark::State& state) {
  loadScene();
  SceneState& s = scene();
  if (s.bonds.bonds.empty()) showBonds(s, true);
  s.showBonds = true;
  const PictureInput in = pictureInput(s);
  for (auto _ : state) benchmark::DoNotOptimize(pixelPictureOf(in, PictureOptions{}).rasterHalfBonds);
  state.counters["all"] = static_cast<double>(pictureOf(in, PictureOptions{}).lines.size());
  s.showBonds = false;
}
BENCHMARK(BM_PixelPictureBonds)->Unit(benchmark::kMillisecond)->Iterations(3);

// The hidden-disc test alone, on the discs of the 1000 x 1000 picture.
void BM_HiddenDiscs(benchmark::State& state) {
  loadScene();
  Picture picture = pictureOf(pictureInput(scene()), PictureOptions{});
  roundDiscsForText(picture);
  std::size_t kept = 0;
  for (auto _ : state) {
    const std::vector<char> hidden =
        hiddenDiscs(picture.discs, coverageRasterFor(picture.width, picture.height, 4), kPictureOutline);
    kept = static_cast<std::size_t>(std::count(hidden.begin(), hidden.end(), 0));
  }
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_HiddenDiscs)->Unit(benchmark::kMillisecond)->Iterations(3);

// A frame of a batch as one process renders it after another: a 10,000-atom file read
// and fitted, its 800 x 800 PNG written (one thread: a batch runs a process per core).
void BM_BatchFramePng800(benchmark::State& state) {
  const std::string stem = "/tmp/zelto_batch_bench_" + std::to_string(::getpid());
  std::ofstream(stem + ".xyz", std::ios::binary) << makeFccAtomText(10'000, 7);
  PictureOptions options;
  options.width = options.height = 800;
  for (auto _ : state) {
    resetScene();
    Messages messages;
    if (openDataFile(stem + ".xyz").outcome != OpenDataOutcome::Loaded ||
        !writePictureFile(PictureFileKind::Png, stem + ".png", pictureInput(scene()), options, messages))
      state.SkipWithError("the frame failed");
  }
  std::remove((stem + ".xyz").c_str());
  std::remove((stem + ".png").c_str());
}
BENCHMARK(BM_BatchFramePng800)->Unit(benchmark::kMillisecond)->Iterations(20);

#ifdef ZELTO_PROGRAM
// The same frame by the program itself, one process for the one frame: process start,
// loading the Qt libraries it links, and the frame.
void BM_BatchFrameProcess(benchmark::State& state) {
  const std::string stem = "/tmp/zelto_batch_process_" + std::to_string(::getpid());
  std::ofstream(stem + ".xyz", std::ios::binary) << makeFccAtomText(10'000, 7);
  const std::string command =
      std::string("'") + ZELTO_PROGRAM + "' --size 800x800 --export '" + stem + ".png' '" + stem + ".xyz'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("the program failed");
  std::remove((stem + ".xyz").c_str());
  std::remove((stem + ".png").c_str());
}
BENCHMARK(BM_BatchFrameProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Process start alone: the program asked for its version.
void BM_ProgramStart(benchmark::State& state) {
  const std::string command = std::string("'") + ZELTO_PROGRAM + "' --version >/dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("the program failed");
}
BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
#endif

}  // namespace

BENCHMARK_MAIN();
