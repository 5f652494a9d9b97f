// Foreign-format timings: loading an extended XYZ file and a LAMMPS dump of 1,000,000
// atoms (open, index, read the frame), the frame index of a 100-frame trajectory of
// 100,000 atoms per frame held in the page cache, reading one frame of it, and the
// index of a gzip-compressed trajectory. Rates are of the file's bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "formats/trajectory.h"
#include "io/safe_file_writer.h"

namespace {

// Atoms of an FCC lattice with jitter, two species, as (species, x, y, z).
template <class Visit>
void forEachAtom(int atoms, unsigned seed, Visit visit) {
  static const double basis[4][3] = {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-0.05, 0.05);
  int side = 1;
  while (4.0 * side * side * side < atoms) ++side;
  int made = 0;
  for (int i = 0; i < side && made < atoms; ++i)
    for (int j = 0; j < side && made < atoms; ++j)
      for (int k = 0; k < side && made < atoms; ++k)
        for (int b = 0; b < 4 && made < atoms; ++b, ++made)
          visit(made, b == 0 ? 0 : 1, (i + basis[b][0]) * 4.05 + jitter(rng), (j + basis[b][1]) * 4.05 + jitter(rng),
                (k + basis[b][2]) * 4.05 + jitter(rng));
}

void appendFixed(std::string& out, double value, int decimals) {
  char text[40];
  out.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
}

// Extended XYZ as ASE writes it: species, then positions with 8 decimals.
std::string extendedXyz(int atoms, unsigned seed) {
  std::string text = std::to_string(atoms) +
                     "\nLattice=\"400.0 0.0 0.0 0.0 400.0 0.0 0.0 0.0 400.0\" Properties=species:S:1:pos:R:3 "
                     "pbc=\"T T T\"\n";
  text.reserve(static_cast<std::size_t>(atoms) * 48);
  forEachAtom(atoms, seed, [&](int, int species, double x, double y, double z) {
    text += species == 0 ? "Cu" : "Ag";
    for (const double v : {x, y, z}) {
      text += "  ";
      appendFixed(text, v, 8);
    }
    text += '\n';
  });
  return text;
}

// A LAMMPS custom dump frame: id type x y z with 6 significant digits, as by default.
std::string lammpsDump(int atoms, unsigned seed) {
  std::string text = "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n" + std::to_string(atoms) +
                     "\nITEM: BOX BOUNDS pp pp pp\n0 400\n0 400\n0 400\nITEM: ATOMS id type x y z\n";
  text.reserve(static_cast<std::size_t>(atoms) * 36);
  forEachAtom(atoms, seed, [&](int id, int species, double x, double y, double z) {
    text += std::to_string(id + 1);
    text += species == 0 ? " 1" : " 2";
    for (const double v : {x, y, z}) {
      char number[32];
      text += ' ';
      text.append(number, std::to_chars(number, number + sizeof number, v, std::chars_format::general, 6).ptr);
    }
    text += '\n';
  });
  return text;
}

std::string gzipped(const std::string& text) {
  z_stream z{};
  deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, text.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

double peakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

// A generated file on disk while it lives.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& bytes) {
    path_ = "/tmp/zelto_formats_bench_" + std::to_string(getpid()) + "_" + name;
    bytes_ = bytes.size();
    if (!writeFileSafely(path_, bytes)) path_.clear();
  }
  ~TempFile() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  const std::string& path() const { return path_; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::string path_;
  std::size_t bytes_ = 0;
};

void loadFirstFrame(benchmark::State& state, const TempFile& file, FormatId format, std::size_t atoms) {
  if (file.path().empty()) {
    state.SkipWithError("cannot write the temporary file");
    return;
  }
  Frame frame;
  for (auto _ : state) {
    Messages messages;
    auto trajectory = Trajectory::open(file.path(), format, messages);
    trajectory->buildIndex();
    if (!trajectory->readFrame(0, frame, messages)) state.SkipWithError("the frame was refused");
    benchmark::DoNotOptimize(frame.x.data());
  }
  if (frame.atomCount() != atoms) state.SkipWithError("wrong atom count");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.bytes()));
  state.counters["file_MB"] = static_cast<double>(file.bytes()) / 1e6;
  state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_loadExtendedXyz(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  const TempFile file("load.extxyz", extendedXyz(atoms, 42));
  loadFirstFrame(state, file, FormatId::Xyz, static_cast<std::size_t>(atoms));
}

void BM_loadLammpsDump(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  const TempFile file("load.lammpstrj", lammpsDump(atoms, 42));
  loadFirstFrame(state, file, FormatId::LammpsDump, static_cast<std::size_t>(atoms));
}

constexpr int kFrames = 100;
constexpr int kFrameAtoms = 100'000;

// The 100-frame trajectory, written once (the frames differ in their jitter).
const TempFile& trajectoryFile() {
  static const TempFile file("trajectory.xyz", [] {
    std::string text;
    for (int f = 0; f < kFrames; ++f) text += extendedXyz(kFrameAtoms, 100 + static_cast<unsigned>(f));
    return text;
  }());
  return file;
}

void BM_indexTrajectory(benchmark::State& state) {
  const TempFile& file = trajectoryFile();
  if (file.path().empty()) {
    state.SkipWithError("cannot write the temporary file");
    return;
  }
  for (auto _ : state) {
    Messages messages;
    auto trajectory = Trajectory::open(file.path(), FormatId::Xyz, messages);
    trajectory->buildIndex();
    if (trajectory->frameCount() != kFrames) state.SkipWithError("wrong frame count");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.bytes()));
  state.counters["file_MB"] = static_cast<double>(file.bytes()) / 1e6;
  state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_readTrajectoryFrame(benchmark::State& state) {
  const TempFile& file = trajectoryFile();
  Messages messages;
  auto trajectory = Trajectory::open(file.path(), FormatId::Xyz, messages);
  if (!trajectory) {
    state.SkipWithError("cannot open the temporary file");
    return;
  }
  trajectory->buildIndex();
  Frame frame;
  std::size_t next = 0;
  for (auto _ : state) {
    if (!trajectory->readFrame(next, frame, messages)) state.SkipWithError("the frame was refused");
    next = (next + 1) % trajectory->frameCount();
    benchmark::DoNotOptimize(frame.x.data());
  }
  state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_indexGzipTrajectory(benchmark::State& state) {
  std::string text;
  for (int f = 0; f < 20; ++f) text += extendedXyz(kFrameAtoms, 100 + static_cast<unsigned>(f));
  const TempFile file("trajectory.xyz.gz", gzipped(text));
  for (auto _ : state) {
    Messages messages;
    auto trajectory = Trajectory::open(file.path(), FormatId::Xyz, messages);
    trajectory->buildIndex();
    if (trajectory->frameCount() != 20) state.SkipWithError("wrong frame count");
  }
  // Rate of the uncompressed bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["file_MB"] = static_cast<double>(file.bytes()) / 1e6;
}

}  // namespace

BENCHMARK(BM_loadExtendedXyz)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadLammpsDump)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_indexTrajectory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readTrajectoryFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_indexGzipTrajectory)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
