#pragma once
// Room for large arrays that are filled once and soon freed (the bond search's). Each
// page of fresh memory costs a fault on first touch, and on virtual machines a fault
// costs microseconds: tens of megabytes in 4 KiB pages take longer than the work that
// fills them. Asking for 2 MiB pages there makes the faults hundreds of times fewer.

#include <cstddef>
#include <vector>

/// Hints that the memory [data, data + bytes) is best backed by large pages; only whole
/// large pages inside it are affected, and nothing happens where the system has none.
void adviseLargePages(void* data, std::size_t bytes);

/// Reserves room for count elements in v, backed by large pages where the system allows.
/// Room not yet written takes no memory.
template <class T>
void reserveLarge(std::vector<T>& v, std::size_t count) {
  v.reserve(count);
  adviseLargePages(v.data(), v.capacity() * sizeof(T));
}

/// v with count elements (value-initialised), in room from reserveLarge.
template <class T>
void resizeLarge(std::vector<T>& v, std::size_t count) {
  if (v.capacity() < count) reserveLarge(v, count);
  v.resize(count);
}

/// v of count copies of value, in room from reserveLarge.
template <class T>
void assignLarge(std::vector<T>& v, std::size_t count, const T& value) {
  if (v.capacity() < count) reserveLarge(v, count);
  v.assign(count, value);
}
