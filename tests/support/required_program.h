#pragma once
// Tests that run an outside program (a reader of the written files) skip where it is
// missing, except on a continuous-integration machine (CI set and not empty): there a
// missing program is a fault of the machine's setup, and the test fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

/// True when an executable of this name is in one of the PATH folders.
inline bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

/// True on a continuous-integration machine.
inline bool runningOnCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

/// Ends the test when `program` is missing: a skip, or a failure on CI.
#define REQUIRE_PROGRAM(program)                                                       \
  do {                                                                                 \
    if (!onPath(program)) {                                                            \
      if (runningOnCi()) GTEST_FAIL() << (program) << " is not installed (CI is set)"; \
      GTEST_SKIP() << (program) << " is not installed";                                \
    }                                                                                  \
  } while (false)
