// Arbitrary bytes as a PDB file (see fuzz_frames.h for what is checked).

#include "fuzz_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readEveryFrame(data, size, FormatId::Pdb);
  return 0;
}
