#pragma once
// One open file of a foreign format as a sequence of frames. A forward scan of the bytes
// (no atom is parsed) builds an index of frame starts; reading frame i seeks to its
// start and parses that frame alone, so memory holds one frame, the index and a chunk
// buffer, never the whole file (single-frame formats read through gemmi are read whole).
// The scan can run on a worker thread while another thread reads frames: the frame
// count grows as the scan goes; it can be stopped and resumed. A frame the scan finds
// broken ends the index there (the frames before stay usable); a frame that cannot be
// parsed is refused on reading with one message. Messages name the file, the format,
// the frame (trajectory formats) and the line:
//   "water.xyz (XYZ), frame 2, line 7: expected 4 columns, found 3."

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "formats/format_error.h"
#include "formats/format_registry.h"
#include "io/byte_source.h"
#include "model/frame.h"
#include "model/message.h"

class Trajectory {
 public:
  /// bytes done and total of the stored (possibly compressed) file.
  using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;
  /// Returns true to stop the scan.
  using StopCheck = std::function<bool()>;

  /// Opens path to be read as format (not Native). nullptr, with a message, when the
  /// file cannot be opened.
  static std::unique_ptr<Trajectory> open(const std::string& path, FormatId format, Messages& messages);
  /// Reads bytes held in memory; name stands for the file in messages.
  static std::unique_ptr<Trajectory> fromBytes(std::string bytes, std::string name, FormatId format);

  FormatId format() const { return format_; }
  /// The file's name as messages give it.
  const std::string& name() const { return name_; }
  /// Frames found so far.
  std::size_t frameCount() const { return frameCount_.load(std::memory_order_acquire); }
  /// True once the scan reached the end of the file or a broken frame.
  bool indexComplete() const { return complete_.load(std::memory_order_acquire); }
  /// Scans on from where the last call stopped until the end of the file, a broken frame
  /// or stop(); progress and stop are called about every megabyte and after each frame.
  /// Returns indexComplete(). Not to be called from two threads at once.
  bool buildIndex(const Progress& progress = {}, const StopCheck& stop = {});
  /// The message about what ended the scan early (a broken frame, no frame at all).
  std::optional<Message> indexProblem() const;
  /// Reads frame index (counted from 0, below frameCount()). False with one message in
  /// messages when it cannot be read; frame then holds nothing usable. Files read line by
  /// line call progress and stop about every megabyte; a stop returns false with no message.
  bool readFrame(std::size_t index, Frame& frame, Messages& messages, const Progress& progress = {},
                 const StopCheck& stop = {});
  /// The notice that frame index (counted from 0) holds no atoms, naming the file.
  Message emptyFrameNotice(std::size_t index) const;
  /// How the readers of lines split their work (tests force the parts and chunk size).
  void setSplit(ReadSplit split) { split_ = split; }

 private:
  struct FrameStart {
    std::uint64_t offset;
    std::uint64_t line;
  };

  Trajectory(std::shared_ptr<ByteSource> source, std::string name, FormatId format);
  Message refusal(std::size_t frameNumber, const FormatError& error) const;
  /// Ends the scan, with the message about what ended it early.
  bool finishIndex(std::optional<Message> problem);
  std::optional<FormatError> readWhole(ByteStream& stream, Frame& frame) const;

  std::shared_ptr<ByteSource> source_;
  std::string name_;
  FormatId format_;

  mutable std::mutex mutex_;  // guards starts_ and problem_
  std::vector<FrameStart> starts_;
  std::optional<Message> problem_;
  std::atomic<std::size_t> frameCount_{0};
  std::atomic<bool> complete_{false};

  // Scan state (scanning thread only).
  std::unique_ptr<ByteStream> scanStream_;
  FrameStart scanAt_{0, 1};
  // Reading state (reading thread only).
  std::unique_ptr<ByteStream> readStream_;
  ReadSplit split_;
};
