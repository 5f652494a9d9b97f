/*
 * Turns the texts of the frame options into numbers and output names. The two argument readers
 * return "" on success, and on failure the complaint, with the selection left as it was.
 * readNumberedName splits a name around its frame number and nameForFrame joins the pieces again
 * for a given frame. taskBlock shares out a selection by arithmetic alone, so tasks run separately
 * agree on their blocks.
 */
#include "cli/headless_frame_options.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::size_t kLargestFrame = 1'000'000'000'000;

// A whole number from 1, the whole text.
std::optional<std::size_t> frameNumber(std::string_view text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so stop != end refuses "12x"; a
  // number too large for size_t comes back as an error.
  if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() || stop != end || value < 1 ||
      value > kLargestFrame)
    return std::nullopt;
  return value;
}

}  // namespace

std::string readFrameArgument(const std::string& text, FrameSelection& selection) {
  const std::optional<std::size_t> frame = frameNumber(text);
  if (!frame) return "wants a frame number from 1, not '" + text + "'";
  selection = FrameSelection{*frame, *frame, 1};
  return "";
}

std::string readFramesArgument(const std::string& text, FrameSelection& selection) {
  const std::string wrong = "wants A:B or A:B:STEP with 1 <= A <= B (B may be end) and STEP from 1, not '" + text + "'";
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return wrong;
  const std::size_t second = text.find(':', colon + 1);
  const std::string_view all(text);
  // For "2:10:3" the colons are at 1 and 4, which makes this "10"; without a second colon it is
  // all the rest.
  const std::string_view lastText =
      all.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
  const std::optional<std::size_t> first = frameNumber(all.substr(0, colon));
  // "end" and a malformed number both give nullopt here, so the check below looks at lastText
  // again to tell them apart.
  const std::optional<std::size_t> last = lastText == "end" ? std::nullopt : frameNumber(lastText);
  const std::optional<std::size_t> step = second == std::string::npos ? 1 : frameNumber(all.substr(second + 1));
  if (!first || (lastText != "end" && (!last || *last < *first)) || !step) return wrong;
  selection = FrameSelection{*first, last, *step};
  return "";
}

FrameBlock taskBlock(std::size_t total, std::size_t index, std::size_t count) {
  // count must not be 0. Ten frames for four tasks give base 2 and extra 2: the blocks start at 0,
  // 3, 6 and 8 and hold 3, 3, 2 and 2 frames.
  const std::size_t base = total / count, extra = total % count;
  return {index * base + std::min(index, extra), base + (index < extra ? 1 : 0)};
}

std::string readNumberedName(const std::string& name, NumberedName& out) {
  out = NumberedName{};
  std::string* text = &out.after;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') {
      *text += name[i];
      continue;
    }
    const std::string_view rest = std::string_view(name).substr(i + 1);
    if (!rest.empty() && rest[0] == '%') {
      *text += '%';
      ++i;
      continue;
    }
    int width = 0;
    std::size_t length = 0;  // of the directive after "%"
    if (!rest.empty() && rest[0] == 'd') {
      length = 1;
    } else if (rest.size() >= 3 && rest[0] == '0' && rest[1] >= '1' && rest[1] <= '9' && rest[2] == 'd') {
      width = rest[1] - '0';
      length = 3;
    } else {
      return "holds \"%" + std::string(rest.substr(0, 1)) +
             "\": a frame number is written %d or %0Nd (N from 1 to 9), a percent sign %%";
    }
    if (out.numbered) return "holds more than one frame number";
    out.numbered = true;
    out.width = width;
    // What was gathered so far becomes the part before the number; text still points at out.after,
    // which collects the rest.
    out.before = std::move(out.after);
    out.after.clear();
    i += length;
  }
  return "";
}

std::string nameForFrame(const NumberedName& name, std::size_t frame) {
  if (!name.numbered) return name.after;
  std::string number = std::to_string(frame);
  // Width 4 makes frame 12 "0012", while 12345 keeps all its digits.
  if (number.size() < static_cast<std::size_t>(name.width))
    number.insert(0, static_cast<std::size_t>(name.width) - number.size(), '0');
  return name.before + number + name.after;
}
