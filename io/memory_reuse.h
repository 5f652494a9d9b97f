#pragma once
// The large buffers of the program (a frame's atom arrays, the geometry, pixels, file
// bytes) are made and freed again at every load, frame and picture. By default the C
// library hands freed blocks of this size back to the system and the next buffer is
// faulted in page by page again, which costs a 1M-atom load about a quarter of its
// time. Asked once at start-up, large blocks come from the heap and freed ones stay
// there for the next buffer (resident only as far as they were used).

/// Sets the C library's allocator to keep freed large blocks for reuse (glibc only).
void keepFreedMemoryForReuse();
