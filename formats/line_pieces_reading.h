#pragma once
// The atom lines of a frame read on every core: blocks of whole lines from the LineReader,
// each cut at line ends into pieces that are parsed at once, then joined in file order.
// A piece numbers its lines from 1 and counts them; joining adds the lines before it, so
// the first error in file order wins, with the number its line has in the whole file.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/format_error.h"
#include "formats/line_reader.h"
#include "io/line_pieces.h"
#include "model/parallel_parts.h"

/// What parsing one piece gave besides its data: the lines it parsed and its first error
/// (line counted from 1 in the piece).
struct PieceOutcome {
  std::uint64_t lines = 0;
  std::optional<FormatError> error;
};

/// Calls each(line, number) for the lines of text (whole lines; the line end and a CR
/// before it dropped; number counted from 1) until it returns an error, which is kept in
/// outcome with the lines counted so far.
template <class Each>
void forEachPieceLine(std::string_view text, PieceOutcome& outcome, const Each& each) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t lf = text.find('\n', at);
    const std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
    if (lf == std::string_view::npos) lf = text.size();
    std::string_view line = text.substr(at, lf - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++outcome.lines;
    if (std::optional<FormatError> error = each(line, outcome.lines)) {
      outcome.error = std::move(error);
      return;
    }
    at = next;
  }
}

/// Reads up to count lines of in: parse(text, result) on the pieces of each block at once
/// (result has a PieceOutcome named outcome), join(result) on each in file order (its error,
/// if any, has its line counted in the piece too). Returns the first error, its line
/// numbered in the whole file; *read tells the lines read, fewer than count when the data
/// ended.
template <class Result, class Parse, class Join>
std::optional<FormatError> readLinesInPieces(LineReader& in, std::uint64_t count, std::uint64_t* read,
                                             const Parse& parse, const Join& join) {
  std::vector<Result> results;
  *read = 0;
  std::string_view text;
  std::uint64_t lines = 0;
  while (*read < count && in.nextLines(count - *read, text, lines)) {
    std::uint64_t base = in.lineNumber() - lines;  // lines before the block
    const std::vector<std::size_t> ends = pieceEnds(text, piecesFor(in.split(), text.size()));
    if (results.size() < ends.size()) results.resize(ends.size());
    runInParts(static_cast<int>(ends.size()), [&](int part) {
      const auto k = static_cast<std::size_t>(part);
      const std::size_t from = k == 0 ? 0 : ends[k - 1];
      results[k] = Result{};
      parse(text.substr(from, ends[k] - from), results[k]);
    });
    for (std::size_t k = 0; k < ends.size(); ++k) {
      Result& result = results[k];
      if (result.outcome.error) {
        FormatError error = std::move(*result.outcome.error);
        error.line += base;
        return error;
      }
      if (std::optional<FormatError> error = join(result)) {
        error->line += base;
        return error;
      }
      base += result.outcome.lines;
    }
    *read += lines;
  }
  return std::nullopt;
}
