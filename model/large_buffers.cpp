#include "model/large_buffers.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr std::uintptr_t kLargePage = std::uintptr_t{1} << 21;
// Below this the ordinary heap serves as well.
constexpr std::size_t kSystemRoom = 2 * kLargePage;
}  // namespace

void adviseLargePages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  // Below a few large pages the hint would not pay for its call.
  if (data == nullptr || bytes < kSystemRoom) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + bytes) & ~(kLargePage - 1);
  // A refusal (no large pages configured) leaves ordinary pages, which work as well.
  if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void* allocateLarge(std::size_t bytes) {
#if defined(MAP_ANONYMOUS)
  if (bytes >= kSystemRoom) {
    void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) throw std::bad_alloc();
    adviseLargePages(room, bytes);
    return room;
  }
#endif
  if (void* room = std::malloc(bytes == 0 ? 1 : bytes)) return room;
  throw std::bad_alloc();
}

void freeLarge(void* data, std::size_t bytes) {
#if defined(MAP_ANONYMOUS)
  if (bytes >= kSystemRoom) {
    munmap(data, bytes);
    return;
  }
#endif
  std::free(data);
}
