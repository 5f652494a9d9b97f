// Foreign-format timings: loading an extended XYZ file and a LAMMPS dump of 1,000,000
// atoms (open, index, read the frame; the dump also with 10 columns, 5 kept as quantities), the frame index of a
// 100-frame trajectory of 100,000 atoms per frame held in the page cache, reading one frame of it, and the index of a
// gzip-compressed trajectory. Rates are of the file's bytes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "bench_data.h"
#include "formats/trajectory.h"
#include "io/gzip_stream.h"

namespace {

// A LAMMPS custom dump frame: id type x y z with 6 significant digits, as by default;
// with quantities, also vx vy vz c_pe c_csym (10 columns).
std::string lammpsDump(int atoms, unsigned seed, bool quantities = false) {
  // The header announces `atoms` rows while the loop below writes one row for each atom
  // makeFccAtoms returns, so the two counts must agree for the dump to be well formed.
  std::string text = "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n" + std::to_string(atoms) +
                     "\nITEM: BOX BOUNDS pp pp pp\n0 400\n0 400\n0 400\nITEM: ATOMS id type x y z" +
                     (quantities ? " vx vy vz c_pe c_csym\n" : "\n");
  // Estimated bytes per row, to avoid repeated regrowth: 1,000,000 atoms reserve 36 MB, or 90 MB
  // with the quantities. A low estimate costs only time, since the string still grows as needed.
  text.reserve(static_cast<std::size_t>(atoms) * (quantities ? 90 : 36));
  int id = 0;
  for (const FccAtom& a : makeFccAtoms(atoms, seed)) {
    text += std::to_string(++id);
    // Species are counted from 0 but written as types from 1; every species other than 0 becomes
    // type 2.
    text += a.species == 0 ? " 1" : " 2";
    for (const double v : {a.x, a.y, a.z}) {
      char number[32];
      text += ' ';
      // to_chars writes no terminator, so the text is appended as the range up to the returned
      // pointer. The longest form at 6 digits, such as -1.23457e-308, takes 13 characters, so the
      // 32-byte buffer cannot overflow and the error code is not looked at.
      text.append(number, std::to_chars(number, number + sizeof number, v, std::chars_format::general, 6).ptr);
    }
    // The extra values follow from the position alone: an atom at x = 100 gets vx = 3.1 - 6.2 =
    // -3.1 and c_pe = -3.54 + 0.01 = -3.53. Their order must match the column names in the header.
    if (quantities) {
      // Values of the sizes a run writes: velocities, energies, a centro-symmetry.
      const double values[5] = {a.x * 0.031 - 6.2, a.y * -0.027 + 5.4, a.z * 0.019 - 3.8, -3.54 + a.x * 1e-4,
                                a.z * 1e-3};
      for (const double v : values) {
        char number[32];
        text += ' ';
        text.append(number, std::to_chars(number, number + sizeof number, v, std::chars_format::general, 6).ptr);
      }
    }
    text += '\n';
  }
  return text;
}

// Shared body of the load benchmarks. Each iteration opens the file anew, so opening, indexing and
// reading are all timed, while the caller has already generated and written the file. One Frame is
// filled again in every iteration.
void loadFirstFrame(benchmark::State& state, const BenchFile& file, FormatId format, std::size_t atoms) {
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
  // Checked once after the loop, on the last frame read, so that the comparison stays out of the
  // timing; a wrong count turns the result into an error instead of a misleading rate.
  if (frame.atomCount() != atoms) state.SkipWithError("wrong atom count");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.bytes()));
  state.counters["file_MB"] = static_cast<double>(file.bytes()) / 1e6;
  // A high-water mark of the whole process: it never falls, so benchmarks that ran earlier, and
  // the text generated for the file, can raise it.
  state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_loadExtendedXyz(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  const BenchFile file("formats_load.extxyz", makeFccExtendedXyz(atoms, 42));
  loadFirstFrame(state, file, FormatId::Xyz, static_cast<std::size_t>(atoms));
}

void BM_loadLammpsDump(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  const BenchFile file("formats_load.lammpstrj", lammpsDump(atoms, 42));
  loadFirstFrame(state, file, FormatId::LammpsDump, static_cast<std::size_t>(atoms));
}

// Same atom count and seed as BM_loadLammpsDump, so the difference between the two results is the
// cost of the five additional columns.
void BM_loadLammpsDumpTenColumns(benchmark::State& state) {
  const int atoms = static_cast<int>(state.range(0));
  const BenchFile file("formats_load10.lammpstrj", lammpsDump(atoms, 42, true));
  loadFirstFrame(state, file, FormatId::LammpsDump, static_cast<std::size_t>(atoms));
}

// Used both to write the trajectory and to check the frame count after indexing, so the two cannot
// drift apart.
constexpr int kFrames = 100;
constexpr int kFrameAtoms = 100'000;

// The 100-frame trajectory, written once (the frames differ in their jitter).
const BenchFile& trajectoryFile() {
  // The static is initialised on the first call, by whichever benchmark gets there first, and
  // before that benchmark's timed loop. Later callers share the same file, which stays until the
  // process exits. The seeds run from 100 to 199.
  static const BenchFile file("formats_trajectory.xyz", [] {
    std::string text;
    for (int f = 0; f < kFrames; ++f) text += makeFccExtendedXyz(kFrameAtoms, 100 + static_cast<unsigned>(f));
    return text;
  }());
  return file;
}

// The trajectory is reopened in every iteration because an index already built would leave nothing
// to measure.
void BM_indexTrajectory(benchmark::State& state) {
  const BenchFile& file = trajectoryFile();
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
  const BenchFile& file = trajectoryFile();
  Messages messages;
  auto trajectory = Trajectory::open(file.path(), FormatId::Xyz, messages);
  if (!trajectory) {
    state.SkipWithError("cannot open the temporary file");
    return;
  }
  // Opening and indexing stay outside the loop, so only readFrame is timed. The index must be
  // complete first, as frameCount() is the modulus that chooses the next frame.
  trajectory->buildIndex();
  Frame frame;
  std::size_t next = 0;
  for (auto _ : state) {
    if (!trajectory->readFrame(next, frame, messages)) state.SkipWithError("the frame was refused");
    // Steps through the frames in order and wraps at the end: after 98 comes 99, then 0.
    next = (next + 1) % trajectory->frameCount();
    benchmark::DoNotOptimize(frame.x.data());
  }
  state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_indexGzipTrajectory(benchmark::State& state) {
  std::string text;
  // Seeds 100 to 119 give the same text as the first 20 frames of trajectoryFile(). The count 20
  // is repeated in the check inside the loop and must change with it.
  for (int f = 0; f < 20; ++f) text += makeFccExtendedXyz(kFrameAtoms, 100 + static_cast<unsigned>(f));
  const BenchFile file("formats_trajectory.xyz.gz", gzipCompress(text, 1));
  for (auto _ : state) {
    Messages messages;
    auto trajectory = Trajectory::open(file.path(), FormatId::Xyz, messages);
    trajectory->buildIndex();
    if (trajectory->frameCount() != 20) state.SkipWithError("wrong frame count");
  }
  // Rate of the uncompressed bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  // This is the compressed size, so it cannot be combined with the rate above to work out the
  // time.
  state.counters["file_MB"] = static_cast<double>(file.bytes()) / 1e6;
}

}  // namespace

BENCHMARK(BM_loadExtendedXyz)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadLammpsDump)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadLammpsDumpTenColumns)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
// No Arg here or on the next two: their sizes are fixed in the code, and they do not call
// state.range(0).
BENCHMARK(BM_indexTrajectory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readTrajectoryFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_indexGzipTrajectory)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
