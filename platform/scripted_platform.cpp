/*
 * Plays the user and the desktop from prepared state. The file, integer and text dialogs record
 * the request, then take the front of their own answer queue, so answers come out in the order
 * queued and an exhausted queue reads as a cancel. The clipboard calls work on a plain vector, and
 * a set failure flag makes a step return false before it changes anything.
 */
#include "platform/scripted_platform.h"

#include <algorithm>
#include <string>

#include "io/file_name.h"

void ScriptedPlatform::answerFile(const std::string& path, int filterIndex) {
  fileAnswers.push_back(
      FileDialogResult{true, path, std::string(extensionOf(path, PathSeparators::SlashOrBackslash)), filterIndex});
}

std::optional<int> ScriptedPlatform::integerDialog(const IntegerRequest& request) {
  integerRequests.push_back(request);
  if (integerAnswers.empty()) return std::nullopt;
  const int answer = integerAnswers.front();
  integerAnswers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedPlatform::textDialog(const TextRequest& request) {
  textRequests.push_back(request);
  if (textAnswers.empty()) return std::nullopt;
  std::string answer = textAnswers.front();
  textAnswers.pop_front();
  return answer;
}

// A default result is also what an empty queue yields, but queued it holds a place, so a cancel
// can fall between two answers.
void ScriptedPlatform::answerCancel() { fileAnswers.push_back(FileDialogResult{}); }

FileDialogResult ScriptedPlatform::fileDialog(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileAnswers.empty()) return {};
  FileDialogResult answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

bool ScriptedPlatform::pngSizeDialog(PngSizeRequest& request) {
  // The copy must come before the answer overwrites request, which is both input and output. The
  // answer is not used up and serves later calls too.
  pngSizeRequests.push_back(request);
  if (!pngSizeAnswer) return false;
  request = *pngSizeAnswer;
  return true;
}

void ScriptedPlatform::shellOpen(const std::string& path, std::function<void()> onFailure) {
  shellOpened.push_back(path);
  // The callback runs before shellOpen returns; an empty one is skipped.
  if (!shellOpenResult && onFailure) onFailure();
}

bool ScriptedPlatform::openClipboard() {
  if (failOpenClipboard) return false;
  clipboardIsOpen = true;
  return true;
}

bool ScriptedPlatform::emptyClipboard() {
  if (failEmptyClipboard) return false;
  clipboard.clear();
  return true;
}

bool ScriptedPlatform::setClipboardData(const std::vector<ClipboardItem>& items) {
  if (failSetClipboard) return false;
  clipboard = items;
  return true;
}

void ScriptedPlatform::closeClipboard() {
  clipboardIsOpen = false;
  ++clipboardCloses;
}

void ScriptedPlatform::addRecentFile(const std::string& path) {
  // Erasing first moves a known path to the front instead of listing it twice. With ten entries, a
  // new path makes eleven and the last is dropped.
  std::erase(recent, path);
  recent.insert(recent.begin(), path);
  if (recent.size() > 10) recent.resize(10);
}

std::string ScriptedPlatform::paste(const std::string& mimeType) const {
  const ClipboardItem* item = clipboardItem(mimeType);
  return item && item->render ? item->render() : std::string();
}

const ClipboardItem* ScriptedPlatform::clipboardItem(const std::string& mimeType) const {
  const auto it = std::find_if(clipboard.begin(), clipboard.end(),
                               [&](const ClipboardItem& item) { return item.mimeType == mimeType; });
  // The pointer leads into the clipboard vector, so it is good only until the contents are next
  // replaced or cleared.
  return it == clipboard.end() ? nullptr : &*it;
}
