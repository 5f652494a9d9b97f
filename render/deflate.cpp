#include "render/deflate.h"

#include <zlib.h>

namespace {

// windowBits 15 writes a zlib stream, 15 + 16 a gzip file (with a minimal header: no
// name, no time, so the same picture gives the same bytes).
std::optional<std::string> compress(std::string_view bytes, int level, int windowBits) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
  // zlib counts in 32-bit units: feed and drain in pieces well below that.
  constexpr std::size_t kPiece = 1u << 30;
  std::size_t in = 0;
  int status = Z_OK;
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  while (status == Z_OK) {
    const std::size_t piece = std::min(bytes.size() - in, kPiece);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + in));
    z.avail_in = static_cast<uInt>(piece);
    in += piece;
    const std::size_t room = out.size() - static_cast<std::size_t>(z.total_out);
    z.avail_out = static_cast<uInt>(std::min(room, kPiece));
    status = deflate(&z, in == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
    in -= z.avail_in;
  }
  const bool ok = status == Z_STREAM_END;
  out.resize(static_cast<std::size_t>(z.total_out));
  deflateEnd(&z);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> deflateBytes(std::string_view bytes, int level) { return compress(bytes, level, 15); }

std::optional<std::string> gzipBytes(std::string_view bytes, int level) { return compress(bytes, level, 15 + 16); }
