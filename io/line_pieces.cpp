/*
 * Chooses how many pieces a text is worth and cuts it just after line feeds, so that no line spans
 * two pieces.
 */
#include "io/line_pieces.h"

#include <algorithm>
#include <cstring>
#include <thread>

int piecesFor(const ReadSplit& split, std::size_t bytes) {
  if (split.parts > 0) return split.parts;
  const auto cores = static_cast<std::size_t>(std::max(std::thread::hardware_concurrency(), 1u));
  // On 8 cores, 200 KiB gives 3 pieces; below 64 KiB the clamp gives 1.
  return static_cast<int>(std::clamp<std::size_t>(std::min(cores, bytes / kMinPieceBytes), 1, 64));
}

std::vector<std::size_t> pieceEnds(std::string_view text, int parts) {
  std::vector<std::size_t> ends;
  std::size_t from = 0;
  for (int k = 1; k < parts && from < text.size(); ++k) {
    // A long line can push the last cut past this piece's even share; the search then starts at
    // that cut.
    const std::size_t target =
        std::max(from, text.size() / static_cast<std::size_t>(parts) * static_cast<std::size_t>(k));
    const auto* lf = static_cast<const char*>(std::memchr(text.data() + target, '\n', text.size() - target));
    if (!lf) break;
    const auto end = static_cast<std::size_t>(lf - text.data()) + 1;
    // Cutting at a final LF would leave an empty last piece.
    if (end >= text.size()) break;
    ends.push_back(end);
    from = end;
  }
  ends.push_back(text.size());
  return ends;
}

std::size_t countLineFeeds(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}
