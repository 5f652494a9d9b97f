// Arbitrary bytes as a file whose name says nothing: detection by content (every
// format's sniffer, on the bytes uncompressed when they are gzip data, as
// detectFileFormat reads them), then a read in the format found (see fuzz_frames.h for
// what is checked). Detection looks at the first kSniffBytes only, so bytes after them
// never change its answer, and a name of a format decides whatever the bytes.

#include "formats/content_sniffers.h"
#include "formats/format_registry.h"
#include "fuzz_frames.h"
#include "io/byte_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<ByteStream> stream =
      ByteSource::fromBytes(std::string(reinterpret_cast<const char*>(data), size))->newStream();
  std::string head(2 * kSniffBytes, '\0');
  std::size_t have = 0;
  for (std::ptrdiff_t got; have < head.size() && (got = stream->read(head.data() + have, head.size() - have)) > 0;)
    have += static_cast<std::size_t>(got);
  head.resize(have);
  const std::optional<FormatId> format = detectFormat("fuzz", head);
  check(format == detectFormat("fuzz", std::string_view(head).substr(0, kSniffBytes)));
  check(detectFormat("fuzz.pdb.gz", head) == FormatId::Pdb);
  check(detectFormat("run.lammpstrj", head) == FormatId::LammpsDump);
  if (format && formatInfo(*format).readsFrames()) readEveryFrame(data, size, *format);
  return 0;
}
