#pragma once
// The picture in pixels, antialiased by exact coverage: every pixel takes each disc's
// fill and outline in proportion to the exact areas of the pixel they cover.
//
// The discs are composited from the nearest to the farthest ("under" instead of "over",
// the same result): a pixel fully covered stops taking anything further, so the work
// goes to what shows and the hidden crowd of a large model costs little.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

struct Picture;

/// Allocates bytes without clearing them: every byte of an image is written once.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

/// 8-bit pixels, rows top to bottom: RGB, or RGBA (not premultiplied) when alpha.
struct PixelImage {
  int width = 0, height = 0;
  bool alpha = false;
  std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>> bytes;
};

/// The most memory a picture's pixels and its lists of discs per tile may take together,
/// in bytes (8 GiB): twice the largest picture's pixels (32768 x 32768 RGBA), and a third
/// of the memory of a well-equipped workstation.
inline constexpr std::uint64_t kRasterMemoryCap = std::uint64_t{8} << 30;

/// Thrown by rasterisePicture, before it takes the memory, when a picture would need
/// more than kRasterMemoryCap; a kind of std::bad_alloc, as running out of memory is.
struct PictureTooLarge : std::bad_alloc {
  explicit PictureTooLarge(std::uint64_t needed);
  const char* what() const noexcept override;
  std::uint64_t bytes;  ///< what the picture would need
};

/// The picture at its size. A transparent picture leaves clear what nothing covers
/// (RGBA); otherwise that is white, as paper. Throws PictureTooLarge above the cap, and
/// std::bad_alloc when the memory runs out, WorkCancelled once the calling thread's
/// cancel flag is set (io/cancel_flag.h); tells its progress (io/work_progress.h).
PixelImage rasterisePicture(const Picture& picture);

/// The same, its tiles listed and drawn in bands of rows whose lists hold at most
/// bandListings discs (at least one row a band); every band size gives the same pixels.
PixelImage rasterisePicture(const Picture& picture, std::size_t bandListings);

/// The exact area of the pixel [x0, x0 + 1] x [y0, y0 + 1] inside the disc of radius r
/// around (cx, cy) (for tests: the rasteriser computes the same by rows).
double discPixelCoverage(double cx, double cy, double r, int x0, int y0);
