/*
 * Keeps one process-wide pointer to the object that serves dialogs, clipboard and settings, and
 * answers with a cancelling fallback while that pointer is null. platform() looks at the pointer
 * on each call, so setPlatform takes effect from the next call, while a reference fetched earlier
 * still names the previous object. The filter conversion at the end touches none of this state and
 * works on strings alone.
 */
#include "platform/platform.h"

#include <cstdio>

namespace {

// Used before a window exists (and in tools): cancels dialogs, prints messages.
class FallbackPlatform final : public Platform {
 public:
  FileDialogResult fileDialog(const FileDialogRequest&) override { return {}; }
  bool pngSizeDialog(PngSizeRequest&) override { return false; }
  std::optional<int> integerDialog(const IntegerRequest&) override { return std::nullopt; }
  std::optional<std::string> textDialog(const TextRequest&) override { return std::nullopt; }
  void messageBox(const Message& message) override { std::fputs((messageLine(message) + "\n").c_str(), stderr); }
  // Reports failure before returning, so a caller must be ready for onFailure to run inside the
  // call.
  void shellOpen(const std::string&, std::function<void()> onFailure) override {
    if (onFailure) onFailure();
  }
  bool openClipboard() override { return false; }
  bool emptyClipboard() override { return false; }
  bool setClipboardData(const std::vector<ClipboardItem>&) override { return false; }
  void closeClipboard() override {}
  std::vector<std::string> recentFiles() override { return {}; }
  void addRecentFile(const std::string&) override {}
  int previewPages() override { return 1; }
  void setPreviewPages(int) override {}
  void activateMainWindow() override {}
  std::optional<KeyLocks> keyLocks() override { return std::nullopt; }
};

// Not owned: whoever installs an object keeps it alive until another one or nullptr replaces it.
Platform* installed = nullptr;

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

}  // namespace

Platform& platform() {
  // Built on the first call, so platform() can be used even while other globals are being
  // initialised.
  static FallbackPlatform fallback;
  return installed ? *installed : fallback;
}

void setPlatform(Platform* p) { installed = p; }

std::string qtFilterFromClassic(const std::string& filter) {
  // Split on "|"; an empty part (the "||" at the end) ends the list.
  std::vector<std::string> parts;
  std::string current;
  for (char c : filter) {
    if (c == '|') {
      // "A|*.a||" yields the parts "A" and "*.a"; a filter that starts with "|" yields none.
      if (current.empty()) break;
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);

  std::string out;
  // Parts are taken in pairs, so a last name without a pattern is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    // Qt reads the patterns from the last "(...)" of the name, separated by blanks,
    // so the name's own pattern list is replaced by the pattern part.
    std::string name = parts[i];
    // "Data (*.dat)" with the pattern part "*.dat;*.xyz" is cut to "Data" here and comes out as
    // "Data (*.dat *.xyz)".
    if (!name.empty() && name.back() == ')') {
      const auto open = name.rfind('(');
      if (open != std::string::npos) name = trimmed(name.substr(0, open));
    }
    std::string patterns;
    std::string pattern;
    auto flush = [&] {
      const std::string p = trimmed(pattern);
      // Skipping blank pieces keeps "*.dat; *.xyz" from producing a double blank.
      if (!p.empty()) patterns += (patterns.empty() ? "" : " ") + p;
      pattern.clear();
    };
    for (char c : parts[i + 1]) {
      if (c == ';' || c == ' ')
        flush();
      else
        pattern += c;
    }
    // The last pattern has no separator after it, so it is added here.
    flush();
    if (!out.empty()) out += ";;";
    out += name + " (" + patterns + ")";
  }
  return out;
}
