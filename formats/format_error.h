#pragma once
// What a reader found wrong, as data: the line (counted from 1 in the whole file; 0
// when no line applies) and what was expected there. The trajectory turns it into the
// one message the user sees, naming the file, the format and the frame.

#include <cstdint>
#include <optional>
#include <string>

#include "formats/line_reader.h"

struct FormatError {
  std::uint64_t line = 0;
  std::string text;  ///< "expected 4 columns, found 3" (no final period)
};

/// Outcome of skipping one frame in the forward scan of a trajectory.
enum class ScanStatus {
  Frame,   ///< a whole frame was skipped
  End,     ///< only blank lines were left
  Broken,  ///< the frame's structure is broken (error); nothing after it can be found
};

struct ScanResult {
  ScanStatus status = ScanStatus::End;
  FormatError error;
};

inline ScanResult scanFrame() { return {ScanStatus::Frame, {}}; }
inline ScanResult scanEnd() { return {ScanStatus::End, {}}; }
inline ScanResult scanBroken(FormatError error) { return {ScanStatus::Broken, std::move(error)}; }

/// The error for a line that is missing: the reader's own failure (read error, damaged
/// compressed data, over-long line) or "<expected>, found the end of the file".
inline FormatError missingLine(const LineReader& in, const std::string& expected) {
  if (in.failed()) return {in.lineNumber() + 1, in.error()};
  return {in.lineNumber() + 1, expected + ", found the end of the file"};
}
