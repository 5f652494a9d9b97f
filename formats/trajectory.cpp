/*
 * Finds where the frames of a file start and reads any one of them on request. The scan records
 * each start under the mutex and then raises the frame count, so another thread can read the
 * frames already counted while the scan goes on. Scanning and reading use separate streams over
 * the same source and do not move each other's position. Faults from either side become messages
 * through one function, so they name the file, format, frame and line alike.
 */
#include "formats/trajectory.h"

#include "io/file_name.h"

namespace {

// Files read whole (gemmi) are refused beyond this size.
constexpr std::uint64_t kWholeFileLimit = std::uint64_t{2} << 30;

std::string baseName(const std::string& path) { return std::string(fileNameOf(path, PathSeparators::Slash)); }

}  // namespace

Trajectory::Trajectory(std::shared_ptr<ByteSource> source, std::string name, FormatId format)
    : source_(std::move(source)), name_(std::move(name)), format_(format) {}

std::unique_ptr<Trajectory> Trajectory::open(const std::string& path, FormatId format, Messages& messages) {
  std::string error;
  std::shared_ptr<ByteSource> source = ByteSource::openFile(path, &error);
  if (!source) {
    messages.push_back(
        {MessageKind::Ownerless, "Warning !",
         baseName(path) + " (" + std::string(formatInfo(format).title) + "): cannot be opened (" + error + ")."});
    return nullptr;
  }
  return std::unique_ptr<Trajectory>(new Trajectory(std::move(source), baseName(path), format));
}

std::unique_ptr<Trajectory> Trajectory::fromBytes(std::string bytes, std::string name, FormatId format) {
  return std::unique_ptr<Trajectory>(new Trajectory(ByteSource::fromBytes(std::move(bytes)), std::move(name), format));
}

// frameNumber counts from 1, unlike the index of readFrame. A line of 0 means that no line is
// known and leaves that part out. The full stop is added only when the error text does not end in
// one.
Message Trajectory::refusal(std::size_t frameNumber, const FormatError& error) const {
  std::string text = name_ + " (" + std::string(formatInfo(format_).title) + ")";
  if (formatInfo(format_).trajectory()) text += ", frame " + std::to_string(frameNumber);
  if (error.line > 0) text += ", line " + std::to_string(error.line);
  text += ": " + error.text;
  if (text.empty() || text.back() != '.') text += '.';
  return {MessageKind::Ownerless, "Warning !", text};
}

Message Trajectory::emptyFrameNotice(std::size_t index) const {
  std::string text = name_ + " (" + std::string(formatInfo(format_).title) + ")";
  if (formatInfo(format_).trajectory()) text += ", frame " + std::to_string(index + 1);
  return {MessageKind::Ownerless, "Notice !", text + ": no atoms; the picture is empty."};
}

bool Trajectory::buildIndex(const Progress& progress, const StopCheck& stop) {
  if (indexComplete()) return true;
  const FrameScanner scan = formatInfo(format_).scan;
  if (!scan) {
    // Single-frame formats: the frame is the file.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      starts_.push_back({0, 1});
    }
    // The start is stored first, then the count, then completion. The release stores pair with the
    // acquire loads in the header, so a thread that sees a count of 1 also finds the entry in
    // starts_.
    frameCount_.store(1, std::memory_order_release);
    complete_.store(true, std::memory_order_release);
    return true;
  }
  if (!scanStream_) scanStream_ = source_->newStream(true);
  // scanAt_ is the place after the last whole frame, or the start of the file; a call after a stop
  // goes on from there.
  if (!scanStream_->seek(scanAt_.offset))
    return finishIndex(refusal(frameCount() + 1, {scanAt_.line, scanStream_->error()}));
  LineReader in(*scanStream_, scanAt_.offset, scanAt_.line);
  in.setSplit(split_);
  in.setRefillHook([&](const ByteStream& stream) {
    if (progress) progress(stream.sourcePosition(), stream.sourceSize());
    return !(stop && stop());
  });
  for (;;) {
    const FrameStart start{in.offset(), in.lineNumber() + 1};
    const ScanResult result = scan(in);
    // The result of a stopped scan says nothing about the file and is dropped before its status is
    // looked at. scanAt_ has not moved, so the next call scans this frame again from its
    // beginning.
    if (in.stopped()) return false;  // resumes at start
    const std::size_t found = frameCount();
    if (result.status == ScanStatus::Frame) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        starts_.push_back(start);
      }
      frameCount_.store(found + 1, std::memory_order_release);
      scanAt_ = {in.offset(), in.lineNumber() + 1};
      if (progress) progress(scanStream_->sourcePosition(), scanStream_->sourceSize());
      if (stop && stop()) return false;
      continue;
    }
    if (result.status == ScanStatus::Broken) return finishIndex(refusal(found + 1, result.error));
    // The end of the file after at least one frame is the normal finish; without any frame it is
    // reported as a problem of frame 1.
    if (found == 0) return finishIndex(refusal(1, {1, "expected a frame, found none"}));
    return finishIndex(std::nullopt);
  }
}

bool Trajectory::finishIndex(std::optional<Message> problem) {
  {
    // The problem is stored before complete_ is set, so whoever sees indexComplete() as true can
    // ask indexProblem() for the final answer. Frames already in starts_ stay readable.
    std::lock_guard<std::mutex> lock(mutex_);
    problem_ = std::move(problem);
  }
  scanStream_.reset();
  complete_.store(true, std::memory_order_release);
  return true;
}

std::optional<Message> Trajectory::indexProblem() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return problem_;
}

std::optional<FormatError> Trajectory::readWhole(ByteStream& stream, Frame& frame) const {
  // tooLarge tells the two reasons for missing bytes apart: the size limit or an error of the
  // stream.
  bool tooLarge = false;
  std::optional<std::string> bytes = readRest(stream, kWholeFileLimit, &tooLarge);
  if (!bytes) return FormatError{0, tooLarge ? "the file is larger than 2 GiB" : stream.error()};
  return formatInfo(format_).readWhole(std::move(*bytes), frame);
}

bool Trajectory::readFrame(std::size_t index, Frame& frame, Messages& messages, const Progress& progress,
                           const StopCheck& stop) {
  FrameStart start{0, 1};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= starts_.size()) {
      frame.clear();
      messages.push_back(refusal(index + 1, {0, "there is no such frame"}));
      return false;
    }
    // The start is copied while the lock is held, since the scanning thread may grow starts_ and
    // move its entries. The lock is released before the slow reading begins.
    start = starts_[index];
  }
  if (!readStream_) readStream_ = source_->newStream();
  const FormatInfo& info = formatInfo(format_);
  std::optional<FormatError> error;
  if (!info.readsFrames()) {
    error = FormatError{0, "there is no reader of frames for this format"};
  } else if (!readStream_->seek(start.offset)) {
    error = FormatError{start.line, readStream_->error()};
  } else if (info.readLines) {
    LineReader in(*readStream_, start.offset, start.line);
    in.setSplit(split_);
    // Without progress and stop no hook is set, and the reader runs through without calling back.
    if (progress || stop)
      in.setRefillHook([&](const ByteStream& stream) {
        if (progress) progress(stream.sourcePosition(), stream.sourceSize());
        return !(stop && stop());
      });
    error = info.readLines(in, frame);
    // This test has to come before the one on error: a reader that was stopped may report missing
    // lines, which would otherwise be shown as a fault of the file.
    if (in.stopped()) {
      // Stopped on request: the frame is cut short, which is no fault of the file.
      frame.clear();
      return false;
    }
  } else {
    error = readWhole(*readStream_, frame);
  }
  if (!error) {
    for (const ReaderNotice& notice : frame.notices) {
      // refusal() serves here for its text with file, frame and line; the caption alone makes it a
      // notice.
      Message said = refusal(index + 1, {notice.line, notice.text});
      said.caption = "Notice !";
      messages.push_back(std::move(said));
    }
    frame.notices.clear();
    return true;
  }
  // Atoms read before the fault are dropped, so the caller does not get part of a frame.
  frame.clear();
  messages.push_back(refusal(index + 1, *error));
  return false;
}
