/*
 * Turns the scene's view values and species table into labelled text lines and reads such lines
 * back. Writer and reader agree by line position alone: labels are passed over unread, so a line
 * added, dropped or moved in writeParamText needs the same change in readHead or readBlock.
 * Reading goes in two steps, first into a ParamContent and then, once every line has been found,
 * into the scene. The two commands add the file access, the messages and, after a read, the new
 * geometry.
 */
#include "paramfile/param_file.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <optional>
#include <vector>

#include "io/line_source.h"
#include "io/safe_file_writer.h"
#include "model/atom_file.h"
#include "model/geometry.h"
#include "model/name_table.h"
#include "model/number_text.h"
#include "model/scene_state.h"
#include "paramfile/format_significant.h"

namespace {

constexpr int kHeadLines = 25;
constexpr int kBlockLines = 13;

// ---- writing ----

void putLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

void putInt(std::string& out, int value) {
  // Room for any 32-bit value: the longest, -2147483648, takes 11 characters.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  putLine(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Five digits are kept, so 12.3456 goes out as "12.346" and comes back as that.
void putReal(std::string& out, double value) { putLine(out, formatSignificant(value, 5)); }

// ---- reading ----

// The values of a file, gathered before anything is stored so that an incomplete
// file can leave the scene untouched.
struct ParamBlock {
  char name[kSpeciesNameSize] = {};  // the name line, cut to 4 characters as internSpecies would
  double radiusFactor = 0.0;
  int fill[3] = {}, line[3] = {};
};

struct ParamContent {
  int topOrientation = 0, phi = 0, theta = 0, zoom = 0;
  double eyeDistance = 0.0, atomRadius = 0.0, centerX = 0.0, centerY = 0.0, centerZ = 0.0, screenEdge = 0.0;
  int backR = 0, backG = 0, backB = 0;
  std::vector<ParamBlock> blocks;
};

// Reads lines in order; a line exists when readLine delivered it whole, in a piece of
// a longer line, or as the unfinished last line of the file.
class ParamLines {
 public:
  explicit ParamLines(LineSource& source) : source_(source) {}

  // The next line, or nullptr once the file has ended.
  const char* next() {
    if (ended_) return nullptr;
    const int code = readLine(source_, buffer_);
    if (code == kReadLineOk || code == kReadLineTooLong) return buffer_;
    // Any other code ends the reading for good; what the buffer holds is still handed out once, if
    // it has a character other than NUL.
    ended_ = true;
    const bool hasCharacters = std::any_of(buffer_, buffer_ + kLineBufferSize - 1, [](char c) { return c != '\0'; });
    return hasCharacters ? buffer_ : nullptr;
  }
  bool skip() { return next() != nullptr; }
  // False only when the file has no line left, and value then keeps what it had; what the text
  // says is not judged here.
  bool readInt(int& value) {
    const char* text = next();
    if (text != nullptr) value = readIntText(text);
    return text != nullptr;
  }
  bool readReal(double& value) {
    const char* text = next();
    if (text != nullptr) value = readNumberText(text);
    return text != nullptr;
  }

 private:
  LineSource& source_;
  char buffer_[kLineBufferSize] = {};
  bool ended_ = false;
};

// The && chain runs left to right and stops at the first missing line, so the calls must stand in
// the order of the file. The skips are the title and then one label before each value or group of
// three: 25 lines in all. lastIndex comes last and says how many blocks follow.
bool readHead(ParamLines& in, ParamContent& c, int& lastIndex) {
  return in.skip() && in.skip() && in.readInt(c.topOrientation) && in.skip() && in.readInt(c.phi) && in.skip() &&
         in.readInt(c.theta) && in.skip() && in.readInt(c.zoom) && in.skip() && in.readReal(c.eyeDistance) &&
         in.skip() && in.readReal(c.atomRadius) && in.skip() && in.readReal(c.centerX) && in.readReal(c.centerY) &&
         in.readReal(c.centerZ) && in.skip() && in.readReal(c.screenEdge) && in.skip() && in.readInt(c.backR) &&
         in.readInt(c.backG) && in.readInt(c.backB) && in.skip() && in.readInt(lastIndex);
}

bool readBlock(ParamLines& in, ParamBlock& b) {
  if (!in.skip() || !in.skip()) return false;
  // name points into the reader's own buffer, which the next read fills again, so it has to be
  // copied before that. The copy stops after 4 characters, and the zero-filled b.name keeps its
  // closing NUL.
  const char* name = in.next();
  if (name == nullptr) return false;
  // The whole line is the name; like internSpecies, only its first 4 characters count.
  for (int i = 0; i < kSpeciesNameSize - 1 && name[i] != '\0'; ++i) b.name[i] = name[i];
  return in.skip() && in.readReal(b.radiusFactor) && in.skip() && in.readInt(b.fill[0]) && in.readInt(b.fill[1]) &&
         in.readInt(b.fill[2]) && in.skip() && in.readInt(b.line[0]) && in.readInt(b.line[1]) && in.readInt(b.line[2]);
}

std::optional<ParamContent> readContent(LineSource& source) {
  ParamLines in(source);
  ParamContent content;
  int lastIndex = 0;
  if (!readHead(in, content, lastIndex)) return std::nullopt;
  // Line 25 may claim up to 2^31 blocks; each must be present in full, so the loop
  // ends with the file, and the count is kept in 64 bits.
  const long long blockCount = static_cast<long long>(lastIndex) + 1;
  // A count line of 2 asks for three blocks; -1 or anything lower asks for none, and the head
  // alone is then a complete file.
  for (long long b = 0; b < blockCount; ++b) {
    ParamBlock block;
    if (!readBlock(in, block)) return std::nullopt;
    // The list grows as blocks are found; reserving for the claimed count could ask for far more
    // memory than the file can fill.
    content.blocks.push_back(block);
  }
  return content;
}

// Species are matched by name, not by block number: a block for a known name overwrites that
// slot's values, and slots the file does not name keep theirs. Returns how many blocks found no
// slot.
int applyContent(const ParamContent& c) {
  SceneState& s = scene();
  s.topOrientation = c.topOrientation;
  s.phi = c.phi;
  s.theta = c.theta;
  s.zoom = c.zoom;
  s.eyeDistance = c.eyeDistance;
  s.atomRadius = c.atomRadius;
  s.centerX = c.centerX;
  s.centerY = c.centerY;
  s.centerZ = c.centerZ;
  s.screenEdge = c.screenEdge;
  s.backR = c.backR;
  s.backG = c.backG;
  s.backB = c.backB;
  int skipped = 0;
  for (const ParamBlock& b : c.blocks) {
    const int k = internSpecies(b.name);
    if (k < 0) {  // a new species with the table full
      ++skipped;
      continue;
    }
    s.radiusFactor[k] = b.radiusFactor;
    s.fillR[k] = b.fill[0];
    s.fillG[k] = b.fill[1];
    s.fillB[k] = b.fill[2];
    s.lineR[k] = b.line[0];
    s.lineG[k] = b.line[1];
    s.lineB[k] = b.line[2];
  }
  return skipped;
}

// An incomplete file returns before the scene or skippedBlocks is touched.
ParamReadStatus applyParamSource(LineSource& source, int* skippedBlocks) {
  const std::optional<ParamContent> content = readContent(source);
  if (!content) return ParamReadStatus::Incomplete;
  const int skipped = applyContent(*content);
  if (skippedBlocks != nullptr) *skippedBlocks = skipped;
  return ParamReadStatus::Applied;
}

void warn(Messages& messages, const std::string& text) {
  messages.push_back({MessageKind::Ownerless, "Warning !", text});
}

}  // namespace

void writeParamText(std::string& out) {
  const SceneState& s = scene();
  putLine(out, "--- Parameter file for Zelto ---");
  putLine(out, "Top Orientation (1:+x,2:+y,3:+z,4:-x,5:-y,6:-z)");
  putInt(out, s.topOrientation);
  putLine(out, "phi (deg)");
  putInt(out, s.phi);
  putLine(out, "theta (deg)");
  putInt(out, s.theta);
  putLine(out, "alpha (deg)");
  putInt(out, s.zoom);
  putLine(out, "Distance to the Center of Atoms ( from View point )");
  putReal(out, s.eyeDistance);
  putLine(out, "Radius of Atoms ( standard value )");
  putReal(out, s.atomRadius);
  putLine(out, "Center point to see. X,Y,Z.");
  putReal(out, s.centerX);
  putReal(out, s.centerY);
  putReal(out, s.centerZ);
  putLine(out, "Edge length of the screen");
  putReal(out, s.screenEdge);
  putLine(out, "Back Ground Color. R,G,B.");
  putInt(out, s.backR);
  putInt(out, s.backG);
  putInt(out, s.backB);
  putLine(out, "Number of Species.");
  // Keeps the loop below inside the species arrays and the count line in step with the blocks:
  // three species give 2 here and blocks 0 to 2.
  const int last = std::clamp(s.lastSpecies, -1, kSpeciesCapacity - 1);
  putInt(out, last);
  for (int i = 0; i <= last; ++i) {
    putLine(out, "-------");
    putLine(out, "name");
    putLine(out, speciesNameOf(s, i));
    putLine(out, "relative radius factor.");
    putReal(out, s.radiusFactor[i]);
    putLine(out, "Fill color R,G,B.");
    putInt(out, s.fillR[i]);
    putInt(out, s.fillG[i]);
    putInt(out, s.fillB[i]);
    putLine(out, "Line color R,G,B.");
    putInt(out, s.lineR[i]);
    putInt(out, s.lineG[i]);
    putInt(out, s.lineB[i]);
  }
}

ParamReadStatus applyParamBytes(std::string_view bytes, int* skippedBlocks) {
  LineSource source = LineSource::fromMemory(bytes);
  return applyParamSource(source, skippedBlocks);
}

bool readParamCommand(const std::string& path, Messages& messages) {
  assert(onSceneThread());
  std::optional<LineSource> source = LineSource::openFile(path);
  if (!source) {
    warn(messages, "Parameter File Open failed.");
    return false;
  }
  int skipped = 0;
  if (applyParamSource(*source, &skipped) == ParamReadStatus::Incomplete) {
    warn(messages, "Parameter File is incomplete; nothing was read.");
    return false;
  }
  // The rotation, depths and drawing order derive from the view values just read; without this
  // call they would still be those of the old view.
  updateGeometry();
  if (skipped > 0)
    messages.push_back(
        {MessageKind::Ownerless, "Notice !",
         "Only 100 species can be kept; " + std::to_string(skipped) + " species block(s) of the file were not read."});
  return true;
}

bool writeParamCommand(const std::string& path, Messages& messages) {
  std::string text;
  writeParamText(text);
  SafeFileWriter file;
  if (!file.open(path)) {
    warn(messages, "Parameter File Open failed.");
    return false;
  }
  file.write(text);
  // The one test after the write: its answer decides between success and the message.
  if (!file.commit()) {
    warn(messages, "Parameter File Write failed (" + file.error() + "); the file was not changed.");
    return false;
  }
  return true;
}
