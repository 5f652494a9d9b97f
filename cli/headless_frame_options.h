#pragma once
// The frame options of the command line: which frames of a trajectory (--frame N,
// --frames A:B[:STEP]) and output names that hold the frame number. In a name "%d"
// stands for the frame number, "%0Nd" (N from 1 to 9) for it with leading zeros to N
// digits, "%%" for a percent sign; any other "%" is a usage error, and so is a second
// frame number. Names are expanded here, never handed to a printf-style function.

#include <cstddef>
#include <optional>
#include <string>

/// Frames counted from 1: first, first + step, ... up to last (the file's last frame
/// when last is not given).
struct FrameSelection {
  std::size_t first = 1;
  std::optional<std::size_t> last = 1;
  std::size_t step = 1;

  /// True when the selection can name more than one frame.
  bool maySelectSeveral() const { return !last || *last - first >= step; }
  /// How many frames the selection names when last is given.
  std::size_t sizeToLast() const { return last ? (*last - first) / step + 1 : 0; }
};

/// A stretch of a frame selection: positions from first (counted from 0) on, count of them.
struct FrameBlock {
  std::size_t first = 0;
  std::size_t count = 0;
};

/// The block of task index (from 0) of count tasks among total selected frames: the
/// blocks of tasks 0, 1, ... follow each other and cover the selection once; the first
/// total % count tasks hold one frame more than the others.
FrameBlock taskBlock(std::size_t total, std::size_t index, std::size_t count);

/// Reads the argument of --frame: a whole number from 1. "" or what is wrong.
std::string readFrameArgument(const std::string& text, FrameSelection& selection);
/// Reads the argument of --frames: A:B or A:B:STEP, 1 <= A <= B, B may be "end",
/// STEP from 1. "" or what is wrong.
std::string readFramesArgument(const std::string& text, FrameSelection& selection);

/// An output name with at most one frame number in it.
struct NumberedName {
  std::string before;  ///< the text before the number ("%%" already made "%")
  std::string after;   ///< the text after it, or the whole name when it has none
  bool numbered = false;
  int width = 0;  ///< digits at least (leading zeros); 0 for %d
};

/// Reads name. "" or what is wrong with it.
std::string readNumberedName(const std::string& name, NumberedName& out);
/// The name of the output for frame (counted from 1).
std::string nameForFrame(const NumberedName& name, std::size_t frame);
