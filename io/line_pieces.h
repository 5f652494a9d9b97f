#pragma once
// A block of text cut into pieces at line ends, so that each piece can be parsed on a
// core of its own and the results joined in file order.

#include <cstddef>
#include <string_view>
#include <vector>

/// How a reader splits its text: the pieces parsed at once (0: one per core, fewer for
/// little text) and the bytes it takes per block (0: its own size). Tests force both.
struct ReadSplit {
  int parts = 0;
  std::size_t blockBytes = 0;
};

/// The pieces for bytes of text: split.parts when forced, else one per core but at most
/// one per kMinPieceBytes.
int piecesFor(const ReadSplit& split, std::size_t bytes);
inline constexpr std::size_t kMinPieceBytes = std::size_t{64} << 10;

/// Ends of at most parts pieces of text, each of about the same size and each cut just
/// after an LF; the last ends at text's end. A piece is never empty (text without an
/// LF, or empty text, is one piece).
std::vector<std::size_t> pieceEnds(std::string_view text, int parts);

/// Number of LF bytes in text.
std::size_t countLineFeeds(std::string_view text);
