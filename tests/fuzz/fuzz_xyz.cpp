// Arbitrary bytes as an XYZ file; every accepted frame, written as extended XYZ and read
// back, must give the same atoms, bit for bit.

#include <cstring>

#include "formats/xyz.h"
#include "fuzz_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readEveryFrame(data, size, FormatId::Xyz, [](const Frame& frame) {
    auto again = Trajectory::fromBytes(xyzText(frame), "again", FormatId::Xyz);
    again->buildIndex();
    Frame back;
    Messages messages;
    check(again->frameCount() == 1 && again->readFrame(0, back, messages));
    check(back.atomCount() == frame.atomCount() && back.cell.has_value() == frame.cell.has_value());
    for (std::size_t i = 0; i < frame.atomCount(); ++i) {
      check(std::memcmp(&back.x[i], &frame.x[i], sizeof(double)) == 0);
      check(std::memcmp(&back.y[i], &frame.y[i], sizeof(double)) == 0);
      check(std::memcmp(&back.z[i], &frame.z[i], sizeof(double)) == 0);
    }
  });
  return 0;
}
