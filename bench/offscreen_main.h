#pragma once
// The main() of the benchmarks that paint: a GUI application object without a display,
// painting into images only.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

inline int runOffscreenBenchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
