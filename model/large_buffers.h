#pragma once
// Room for large arrays that are filled once and soon freed (the bond search's). Each
// page of fresh memory costs a fault on first touch, and on virtual machines a fault
// costs microseconds: tens of megabytes in 4 KiB pages take longer than the work that
// fills them. Asking for 2 MiB pages there makes the faults hundreds of times fewer.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/// Hints that the memory [data, data + bytes) is best backed by large pages; only whole
/// large pages inside it are affected, and nothing happens where the system has none.
void adviseLargePages(void* data, std::size_t bytes);

/// Room of bytes straight from the system (large pages advised), given back to it when
/// freed, so that a large array freed early does not stay in the process as free heap.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* data, std::size_t bytes);

/// An allocator for arrays of megabytes: whole pages from the system, none kept. Growing
/// an array leaves elements of plain types unset (default-initialised, not zeroed), so
/// that the parts that fill it touch its pages first, at once, and once: they are to be
/// written before they are read.
template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) {}  // converting, as allocators are
  T* allocate(std::size_t count) { return static_cast<T*>(allocateLarge(count * sizeof(T))); }
  void deallocate(T* data, std::size_t count) { freeLarge(data, count * sizeof(T)); }
  template <class U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

/// Reserves room for count elements in v, backed by large pages where the system allows.
/// Room not yet written takes no memory.
template <class T, class A>
void reserveLarge(std::vector<T, A>& v, std::size_t count) {
  v.reserve(count);
  adviseLargePages(v.data(), v.capacity() * sizeof(T));
}

/// v with count elements (new ones of plain types unset), in room from reserveLarge.
template <class T, class A>
void resizeLarge(std::vector<T, A>& v, std::size_t count) {
  if (v.capacity() < count) reserveLarge(v, count);
  v.resize(count);
}

/// v of count copies of value, in room from reserveLarge.
template <class T, class A>
void assignLarge(std::vector<T, A>& v, std::size_t count, const T& value) {
  if (v.capacity() < count) reserveLarge(v, count);
  v.assign(count, value);
}

/// Gives v's room back (v = {} would only empty it: an empty list is assigned).
template <class T, class A>
void freeRoom(std::vector<T, A>& v) {
  std::vector<T, A>().swap(v);
}
