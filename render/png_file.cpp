#include "render/png_file.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "io/cancel_flag.h"
#include "io/work_progress.h"
#include "render/disc_raster.h"

namespace {

// Pictures of discs on a plain background are long runs: the fastest level packs them
// nearly as well as the default one, in a fraction of the time.
constexpr int kDeflateLevel = 1;
constexpr std::size_t kChunk = 1u << 16;  // deflate output gathered per IDAT chunk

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

// Deflates the image row by row (each with the "Sub" filter: every byte minus the one a
// pixel to its left) into IDAT chunks, without a copy of the whole image.
bool appendImageData(std::string& out, const PixelImage& image) {
  z_stream z{};
  if (deflateInit(&z, kDeflateLevel) != Z_OK) return false;
  const std::size_t pixelBytes = image.alpha ? 4 : 3;
  const std::size_t rowBytes = pixelBytes * static_cast<std::size_t>(image.width);
  std::vector<Bytef> row(rowBytes + 1);
  std::vector<Bytef> chunk(kChunk);
  z.next_out = chunk.data();
  z.avail_out = kChunk;
  // Runs deflate on what z holds, writing an IDAT chunk each time the output fills.
  auto drain = [&](int flush) {
    for (;;) {
      const int status = deflate(&z, flush);
      if (status == Z_STREAM_ERROR) return false;
      const bool full = z.avail_out == 0, done = status == Z_STREAM_END;
      if (full || done) {
        appendChunk(out, "IDAT", std::string_view(reinterpret_cast<const char*>(chunk.data()), kChunk - z.avail_out));
        z.next_out = chunk.data();
        z.avail_out = kChunk;
      }
      if (done) return true;
      if (full) continue;
      if (status == Z_BUF_ERROR) return false;                  // no progress possible
      if (flush == Z_NO_FLUSH && z.avail_in == 0) return true;  // the row is taken
    }
  };
  bool ok = true;
  const CancelFlag* flag = currentCancelFlag();
  const auto height = static_cast<std::size_t>(image.height);
  for (std::size_t y = 0; ok && y < height; ++y) {
    if (flag != nullptr && flag->cancelled()) {
      deflateEnd(&z);
      throw WorkCancelled();
    }
    if (y % 64 == 0) reportProgress(double(y) / double(height));
    const std::uint8_t* in = image.bytes.data() + y * rowBytes;
    row[0] = 1;
    for (std::size_t i = 0; i < rowBytes; ++i)
      row[i + 1] = static_cast<Bytef>(i < pixelBytes ? in[i] : static_cast<std::uint8_t>(in[i] - in[i - pixelBytes]));
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    ok = drain(Z_NO_FLUSH);
  }
  if (ok) ok = drain(Z_FINISH);
  deflateEnd(&z);
  reportProgress(1.0);
  return ok;
}

}  // namespace

std::optional<std::string> pngBytes(const PixelImage& image, int dpi) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(image.width));
  appendBigEndian(header, static_cast<std::uint32_t>(image.height));
  header += '\x08';                         // bits per sample
  header += image.alpha ? '\x06' : '\x02';  // RGBA or RGB
  header.append(3, '\0');                   // deflate, adaptive filters, no interlace
  appendChunk(out, "IHDR", header);
  std::string physical;
  const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
  appendBigEndian(physical, perMetre);
  appendBigEndian(physical, perMetre);
  physical += '\x01';  // the unit is the metre
  appendChunk(out, "pHYs", physical);
  if (!appendImageData(out, image)) return std::nullopt;
  appendChunk(out, "IEND", {});
  return out;
}
