#pragma once
// The main() of the benchmarks that paint: a GUI application object without a display,
// painting into images only (a QApplication for the benchmarks that need widgets).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

template <class Application = QGuiApplication>
int runOffscreenBenchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
