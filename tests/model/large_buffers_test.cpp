// Arrays of megabytes from the system: they keep their values as they grow past the
// size where the room comes from the system instead of the heap, and give it back.

#include "model/large_buffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

TEST(LargeBuffers, ValuesSurviveGrowthAcrossTheSystemRoomAndRoomIsGivenBack) {
  LargeVector<std::uint32_t> v;
  for (const std::size_t count : {std::size_t{1000}, std::size_t{3} << 20, std::size_t{1} << 20}) {
    SCOPED_TRACE(count);
    const std::size_t kept = v.size();
    resizeLarge(v, count);
    std::iota(v.begin() + static_cast<std::ptrdiff_t>(std::min(kept, count)), v.end(),
              static_cast<std::uint32_t>(std::min(kept, count)));
    for (std::size_t i = 0; i < v.size(); i += 4093) ASSERT_EQ(v[i], i);
    EXPECT_EQ(v.back(), count - 1);
  }
  reserveLarge(v, std::size_t{5} << 20);  // the values move to new room
  for (std::size_t i = 0; i < v.size(); i += 4093) ASSERT_EQ(v[i], i);
  freeRoom(v);
  EXPECT_EQ(v.capacity(), 0u);
  assignLarge(v, std::size_t{2} << 20, 7u);
  EXPECT_EQ(std::accumulate(v.begin(), v.end(), std::uint64_t{0}), std::uint64_t{7} * (std::size_t{2} << 20));
}
