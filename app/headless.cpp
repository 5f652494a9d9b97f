#include "app/headless.h"

#include <cstring>

bool wantsHeadless(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--", 2) == 0) return true;
  return false;
}

int runHeadless(int, char**) { return 2; }
