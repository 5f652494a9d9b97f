#include "io/memory_reuse.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void keepFreedMemoryForReuse() {
#ifdef __GLIBC__
  // The largest threshold the allocator takes (32 MB on 64-bit systems): above every
  // per-atom array of a 1M-atom scene, so that none of them is mapped on its own.
  constexpr int kLarge = 32 << 20;
  mallopt(M_MMAP_THRESHOLD, kLarge);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
#endif
}
