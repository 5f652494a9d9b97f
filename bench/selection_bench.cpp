// Selecting atoms by an expression: a frame of 1,000,000 atoms with a per-atom column,
// the three-term expression "c_csym > 4 and z > 10 or type == 2" parsed and evaluated to
// one choice per atom (the target is 50 ms); and the whole filter that leaves the other
// atoms out of the frame, as --select does before the frame is drawn.
#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "model/atom_expression.h"
#include "model/atom_filter.h"
#include "model/expression_values.h"

namespace {

constexpr const char* kExpression = "c_csym > 4 and z > 10 or type == 2";

Frame fccFrame(int atoms) {
  Frame frame;
  std::vector<double>& csym = frame.quantities.add("c_csym");
  for (const FccAtom& a : makeFccAtoms(atoms, 42)) {
    frame.addAtom(a.x, a.y, a.z, a.species == 0 ? "1" : "2");
    csym.push_back(a.x * 0.02);  // 0 to 8: about half above 4
  }
  return frame;
}

void BM_selectAtoms(benchmark::State& state) {
  const Frame frame = fccFrame(static_cast<int>(state.range(0)));
  std::vector<char> selected;
  std::size_t chosen = 0;
  for (auto _ : state) {
    AtomExpression expression;
    if (parseAtomExpression(kExpression, expression) || selectAtoms(expression, frame, selected))
      state.SkipWithError("the expression was refused");
    benchmark::DoNotOptimize(selected.data());
  }
  for (const char c : selected) chosen += static_cast<std::size_t>(c);
  state.counters["selected"] = static_cast<double>(chosen);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_filterFrame(benchmark::State& state) {
  const Frame whole = fccFrame(static_cast<int>(state.range(0)));
  AtomFilter filter;
  filter.select.emplace();
  parseAtomExpression(kExpression, *filter.select);
  Frame frame;
  for (auto _ : state) {
    state.PauseTiming();
    frame = whole;
    state.ResumeTiming();
    if (applyAtomFilter(filter, frame)) state.SkipWithError("the expression was refused");
    benchmark::DoNotOptimize(frame.x.data());
  }
  state.counters["kept"] = static_cast<double>(frame.atomCount());
}

}  // namespace

BENCHMARK(BM_selectAtoms)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_filterFrame)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
