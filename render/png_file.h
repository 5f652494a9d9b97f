#pragma once
// PNG files of pixel images: 8-bit RGB or RGBA, the resolution in a pHYs chunk.

#include <optional>
#include <string>

struct PixelImage;

/// The PNG bytes of an image at dpi dots per inch; nothing when compression failed.
/// Throws WorkCancelled once the calling thread's cancel flag is set.
std::optional<std::string> pngBytes(const PixelImage& image, int dpi);
