// Arbitrary bytes as a GROMACS .gro file (see fuzz_frames.h for what is checked).

#include "fuzz_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readEveryFrame(data, size, FormatId::Gro);
  return 0;
}
