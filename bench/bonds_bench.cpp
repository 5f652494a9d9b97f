// Bond search timings: FCC copper, 12 neighbours an atom, in a periodic cube and as a
// free cluster, at 10^5 and 10^6 atoms. "extra_MB" is the most resident memory the
// search took beyond what the process held before it (VmHWM reset before each run);
// "cpu_ms" the processor time of all its threads, a steadier figure than the real time
// when other work shares the cores.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "model/bond_search.h"

namespace {

struct Copper {
  std::vector<double> x, y, z;
  std::vector<int> species;
  Cell cell;
};

// The smallest cube of FCC cells holding at least atoms atoms.
const Copper& copper(int atoms) {
  static int made = -1;
  static Copper c;
  if (made == atoms) return c;
  const int n = static_cast<int>(std::ceil(std::cbrt(atoms / 4.0)));
  const double a = 3.615;
  c = Copper{};
  c.cell = Cell{{a * n, 0, 0}, {0, a * n, 0}, {0, 0, a * n}, {}, {true, true, true}};
  const double fcc[4][3] = {{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k)
        for (const auto& f : fcc) {
          c.x.push_back(a * (i + f[0]));
          c.y.push_back(a * (j + f[1]));
          c.z.push_back(a * (k + f[2]));
          c.species.push_back(0);
        }
  made = atoms;
  return c;
}

// A field of /proc/self/status in megabytes.
double statusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0.0;
}

// Processor time of the whole process (all threads, user and system), in milliseconds.
double processorMilliseconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(use.ru_utime) + ms(use.ru_stime);
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void run(benchmark::State& state, bool periodic) {
  const Copper& c = copper(static_cast<int>(state.range(0)));
  const BondAtoms atoms{c.x.data(), c.y.data(), c.z.data(), c.species.data(), static_cast<std::int64_t>(c.x.size())};
  const BondCutoffs cutoffs = bondCutoffsFor({"Cu"}, {});
  double extra = 0.0, processor = 0.0;
  std::size_t bonds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resetPeak();
    const double before = statusMegabytes("VmRSS");
    const double started = processorMilliseconds();
    state.ResumeTiming();
    BondSearch search = findBonds(atoms, periodic ? &c.cell : nullptr, cutoffs);
    state.PauseTiming();
    processor += processorMilliseconds() - started;
    extra = std::max(extra, statusMegabytes("VmHWM") - before);
    bonds = search.list.bonds.size();
    search = BondSearch{};
    state.ResumeTiming();
  }
  state.counters["atoms"] = static_cast<double>(c.x.size());
  state.counters["bonds"] = static_cast<double>(bonds);
  state.counters["extra_MB"] = extra;
  state.counters["cpu_ms"] = processor / static_cast<double>(state.iterations());
}

void BM_bondsPeriodicFcc(benchmark::State& state) { run(state, true); }
void BM_bondsFreeFcc(benchmark::State& state) { run(state, false); }

BENCHMARK(BM_bondsPeriodicFcc)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_bondsFreeFcc)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
