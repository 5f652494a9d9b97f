#include "render/png_file.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string_view>

#include "render/deflate.h"
#include "render/disc_raster.h"

namespace {

// Pictures of discs on a plain background are long runs: the fastest level packs them
// nearly as well as the default one, in a fraction of the time.
constexpr int kDeflateLevel = 1;

void appendBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFFu);
}

void appendChunk(std::string& out, const char* type, std::string_view data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out.append(data);
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

// Every row with the "Sub" filter: each byte minus the one a pixel to its left.
std::string filteredRows(const PixelImage& image) {
  const std::size_t pixelBytes = image.alpha ? 4 : 3;
  const std::size_t rowBytes = pixelBytes * static_cast<std::size_t>(image.width);
  std::string out(static_cast<std::size_t>(image.height) * (rowBytes + 1), '\0');
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    const std::uint8_t* in = image.bytes.data() + y * rowBytes;
    char* row = out.data() + y * (rowBytes + 1);
    row[0] = 1;
    for (std::size_t i = 0; i < rowBytes; ++i)
      row[i + 1] = static_cast<char>(i < pixelBytes ? in[i] : static_cast<std::uint8_t>(in[i] - in[i - pixelBytes]));
  }
  return out;
}

}  // namespace

std::optional<std::string> pngBytes(const PixelImage& image, int dpi) {
  const std::optional<std::string> data = deflateBytes(filteredRows(image), kDeflateLevel);
  if (!data) return std::nullopt;
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(image.width));
  appendBigEndian(header, static_cast<std::uint32_t>(image.height));
  header += '\x08';                        // bits per sample
  header += image.alpha ? '\x06' : '\x02';  // RGBA or RGB
  header.append(3, '\0');                  // deflate, adaptive filters, no interlace
  appendChunk(out, "IHDR", header);
  std::string physical;
  const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
  appendBigEndian(physical, perMetre);
  appendBigEndian(physical, perMetre);
  physical += '\x01';  // the unit is the metre
  appendChunk(out, "pHYs", physical);
  // IDAT chunks of at most 1 MiB each.
  constexpr std::size_t kChunk = 1u << 20;
  for (std::size_t at = 0; at < data->size() || at == 0; at += kChunk)
    appendChunk(out, "IDAT", std::string_view(*data).substr(at, kChunk));
  appendChunk(out, "IEND", {});
  return out;
}
