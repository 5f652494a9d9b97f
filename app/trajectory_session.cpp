#include "app/trajectory_session.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "app/background_work.h"
#include "app/trajectory_status.h"
#include "dialogs/dialog_coordinator.h"
#include "formats/trajectory.h"
#include "model/commit_frame.h"
#include "model/expression_values.h"
#include "model/prepared_commit.h"
#include "model/scene_colours.h"
#include "model/scene_state.h"
#include "platform/platform.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"

namespace {

// The count in the status bar follows the scan this often; often enough to see it grow.
constexpr int kPollMs = 100;
constexpr int kMaxFramesPerSecond = 100;
constexpr const char* kNoAtomLeftText = "The selection and the slab leave no atom of this frame: the picture is empty.";

}  // namespace

struct TrajectorySession::ReadAhead {
  ReadAhead(SceneState& s, std::size_t at) : index(at), prepared(s) {}
  ~ReadAhead() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  std::size_t index;
  PreparedCommit prepared;  // made on the window's thread, with the parameters of the frame shown
  Frame frame;
  Messages messages;
  bool read = false;
  std::optional<ExpressionError> error;
  std::optional<AtomBox> box;  // of all the frame's atoms, before the filter
  std::size_t atomsRead = 0;
  CommitResult commit;
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::thread thread;
};

TrajectoryStatus& trajectoryStatus() {
  static TrajectoryStatus status;
  return status;
}

TrajectorySession::TrajectorySession() {
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &TrajectorySession::poll);
  connect(&play_, &QTimer::timeout, this, &TrajectorySession::playStep);
}

TrajectorySession::~TrajectorySession() {
  dropReadAhead();
  stopScan();
  trajectoryStatus() = TrajectoryStatus{};
}

void TrajectorySession::start(std::unique_ptr<Trajectory> trajectory) {
  close();
  trajectory_ = std::move(trajectory);
  current_ = 0;
  // The first frame is in the scene whole (close() dropped every filter).
  const SceneState& s = scene();
  const auto n = static_cast<std::size_t>(std::max(s.lastAtom + 1, 0));
  box_ = boxOfAtoms(std::span(s.atomX).first(std::min(n, s.atomX.size())),
                    std::span(s.atomY).first(std::min(n, s.atomY.size())),
                    std::span(s.atomZ).first(std::min(n, s.atomZ.size())));
  steppedBack_ = false;
  problemShown_ = false;
  stopScan_ = false;
  scanOutOfMemory_ = false;
  Trajectory* scanned = trajectory_.get();
  // The scan reads the file with a stream of its own, so frames are read meanwhile.
  if (!scanned->indexComplete())
    scan_ = std::thread([this, scanned] {
      try {
        scanned->buildIndex({}, [this] { return stopScan_.load(); });
      } catch (const std::bad_alloc&) {  // the frames found so far stay usable
        scanOutOfMemory_ = true;
      }
    });
  poll_.start();
  publishStatus();
}

void TrajectorySession::close() {
  // A frame being read is not shown (goTo sees the file gone).
  if (reading_) backgroundWork().cancel();
  dropReadAhead();
  play_.stop();
  poll_.stop();
  stopScan();
  trajectory_.reset();
  filter_ = AtomFilter{};
  box_.reset();
  current_ = 0;
  shownCount_ = 0;
  publishStatus();
}

void TrajectorySession::stopScan() {
  stopScan_ = true;
  if (scan_.joinable()) scan_.join();
}

std::size_t TrajectorySession::frameCount() const { return trajectory_ ? trajectory_->frameCount() : 0; }

bool TrajectorySession::indexComplete() const { return trajectory_ && trajectory_->indexComplete(); }

bool TrajectorySession::hasFrames() const { return trajectory_ && (frameCount() > 1 || !indexComplete()); }

std::string TrajectorySession::positionText() const {
  if (!hasFrames()) return {};
  return "Frame " + std::to_string(current_ + 1) + " of " + std::to_string(frameCount());
}

void TrajectorySession::waitForIndex() {
  if (scan_.joinable()) scan_.join();
  poll();
}

void TrajectorySession::poll() {
  if (!trajectory_) return;
  if (scanOutOfMemory_.exchange(false)) {
    poll_.stop();
    publishStatus();
    showMessage({MessageKind::Ownerless, "Warning !",
                 "Not enough memory to find every frame of " + trajectory_->name() + ": the " +
                     std::to_string(frameCount()) + " found so far can be shown."});
    return;
  }
  const bool complete = trajectory_->indexComplete();
  if (frameCount() != shownCount_) {
    shownCount_ = frameCount();
    publishStatus();
    if (!ahead_ && !reading_) startReadAhead();  // the next frame was found
  }
  if (!complete) return;
  poll_.stop();
  publishStatus();  // a file of one frame has no frames to step through
  // What ended the scan early is said once; the frames before it stay usable.
  if (!problemShown_) {
    problemShown_ = true;
    if (std::optional<Message> problem = trajectory_->indexProblem()) showMessages({*problem});
  }
}

bool TrajectorySession::goTo(std::size_t index) {
  if (!trajectory_ || index >= frameCount()) return false;
  // A load, export or print in the background reads the scene: the frame waits.
  if (backgroundWork().busy()) {
    showStatus(kBusyText);
    return false;
  }
  // The frame read ahead when it is this one; any other is stopped.
  std::unique_ptr<ReadAhead> ahead;
  if (ahead_ && ahead_->index == index) ahead = std::move(ahead_);
  dropReadAhead();
  // The frame read, filtered and committed (bonds, geometry) off the window's thread.
  const std::shared_ptr<Trajectory> reading = trajectory_;
  const AtomFilter filter = filter_;
  SceneState& s = scene();
  PreparedCommit ownPrepared(s);  // when nothing was read ahead
  Frame frame;
  Messages messages;
  bool read = false;
  std::optional<ExpressionError> error;
  std::optional<AtomBox> box;
  std::size_t atomsRead = 0;
  CommitResult commit;
  BackgroundWork::Outcome outcome = BackgroundWork::Outcome::Done;
  reading_ = true;
  try {
    outcome = backgroundWork().run(
        QStringLiteral("Reading frame %1").arg(static_cast<qulonglong>(index + 1)), [&](WorkControl& work) {
          if (ahead) {
            while (!ahead->done.load()) {
              if (work.cancelled()) ahead->stop = true;
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ahead->thread.join();
            if (work.cancelled()) return;
            // Read to its end: taken as this frame's reading (a stopped one is read here).
            if (!ahead->stop.load()) {
              read = ahead->read;
              messages = std::move(ahead->messages);
              error = ahead->error;
              box = ahead->box;
              atomsRead = ahead->atomsRead;
              commit = ahead->commit;
              return;
            }
            ahead.reset();
          }
          read = reading->readFrame(index, frame, messages, {}, [&] { return work.cancelled(); });
          if (!read || work.cancelled()) return;
          box = boxOfAtoms(frame.x, frame.y, frame.z);
          atomsRead = frame.atomCount();
          error = applyAtomFilter(filter, frame);
          if (error) return;
          commit =
              ownPrepared.prepare([&](SceneState& copy) { return commitFrame(copy, frame, FrameSource::NextFrame); });
        });
  } catch (const std::bad_alloc&) {
    reading_ = false;
    play_.stop();
    publishStatus();
    showMessage({MessageKind::Ownerless, "Warning !", "Not enough memory to read the frame."});
    return false;
  }
  reading_ = false;
  // Cancelled, or the file was closed or another opened meanwhile: the frame is not shown.
  if (outcome != BackgroundWork::Outcome::Done || trajectory_ != reading) {
    if (outcome == BackgroundWork::Outcome::Busy) showStatus(kBusyText);
    return false;
  }
  if (!read) {
    play_.stop();
    publishStatus();
    showMessages(messages);
    return false;
  }
  if (error) {
    play_.stop();
    publishStatus();
    showMessages({{MessageKind::ViewOwned, "Warning !",
                   "Select atoms: " + filter_.select->source + ": " + error->describe() + "."}});
    return false;
  }
  const int speciesBefore = s.lastSpecies;
  PreparedCommit& prepared = ahead ? ahead->prepared : ownPrepared;
  if (!prepared.applyTo(s)) {
    // The scene changed meanwhile (the view turned, a dialog's edit): committed as it is now.
    Frame taken = prepared.takeFrame();
    commit = commitFrame(s, taken, FrameSource::NextFrame);
  }
  if (commit.atoms == 0)
    commit.messages.push_back(atomsRead > 0 ? Message{MessageKind::Ownerless, "Notice !", kNoAtomLeftText}
                                            : trajectory_->emptyFrameNotice(index));
  steppedBack_ = index < current_;
  current_ = index;
  box_ = box;
  // Coloured as the frame before, over the same range.
  const bool coloured = s.colourChoice.quantity.has_value();
  const std::string colourNotice = colourNewAtoms(s, true);
  if (coloured && !s.colourChoice.quantity) refreshColourByDialog();  // the frame lacks the quantity
  // Notices about one frame go to the status bar: message boxes would stop Play at every frame.
  showStatus(commit.messages.empty() ? colourNotice : commit.messages.front().text);
  sendCommand(cmd::ID_REDRAW);
  if (s.lastSpecies != speciesBefore) refreshOpenDialogs();
  emit frameShown();
  emit changed();
  startReadAhead();
  return true;
}

void TrajectorySession::startReadAhead() {
  dropReadAhead();
  if (!trajectory_) return;
  const std::size_t count = frameCount();
  if (steppedBack_ ? current_ == 0 : current_ + 1 >= count) return;
  const std::size_t index = steppedBack_ ? current_ - 1 : current_ + 1;
  try {
    auto ahead = std::make_unique<ReadAhead>(scene(), index);
    ReadAhead* a = ahead.get();
    const std::shared_ptr<Trajectory> reading = trajectory_;
    const AtomFilter filter = filter_;
    a->thread = std::thread([a, reading, filter] {
      try {
        a->read = reading->readFrame(a->index, a->frame, a->messages, {}, [a] { return a->stop.load(); });
        if (a->read && !a->stop.load()) {
          a->box = boxOfAtoms(a->frame.x, a->frame.y, a->frame.z);
          a->atomsRead = a->frame.atomCount();
          a->error = applyAtomFilter(filter, a->frame);
          if (!a->error)
            a->commit = a->prepared.prepare(
                [a](SceneState& copy) { return commitFrame(copy, a->frame, FrameSource::NextFrame); });
        }
      } catch (...) {  // out of memory, say: the frame is read again when it is asked for
        a->stop = true;
      }
      a->done = true;
    });
    ahead_ = std::move(ahead);
  } catch (const std::exception&) {  // no memory or no thread: nothing is read ahead
  }
}

void TrajectorySession::dropReadAhead() { ahead_.reset(); }

std::optional<std::size_t> TrajectorySession::readingAhead() const {
  if (!ahead_) return std::nullopt;
  return ahead_->index;
}

void TrajectorySession::next() {
  if (current_ + 1 < frameCount()) goTo(current_ + 1);
}

void TrajectorySession::previous() {
  if (current_ > 0) goTo(current_ - 1);
}

void TrajectorySession::first() { goTo(0); }

void TrajectorySession::last() {
  if (frameCount() > 0) goTo(frameCount() - 1);
}

void TrajectorySession::askAndGoTo() {
  if (!trajectory_) return;
  IntegerRequest request;
  request.title = "Go to frame";
  request.label = "Frame number (1 to " + std::to_string(frameCount()) + "):";
  request.value = static_cast<int>(current_ + 1);
  request.minimum = 1;
  request.maximum = static_cast<int>(std::min<std::size_t>(frameCount(), 2147483647u));
  const std::optional<int> number = platform().integerDialog(request);
  if (number && *number >= 1) goTo(static_cast<std::size_t>(*number - 1));
}

std::optional<ExpressionError> TrajectorySession::setSelection(std::optional<AtomExpression> expression) {
  if (!trajectory_) return std::nullopt;
  if (reading_) {
    showStatus(kBusyText);
    return std::nullopt;
  }
  dropReadAhead();  // the file's reading is this one's
  if (expression) {
    // Checked on the frame shown first, so that a name it lacks leaves everything as it was.
    Frame frame;
    Messages messages;
    if (!trajectory_->readFrame(current_, frame, messages)) {
      showMessages(messages);
      return std::nullopt;
    }
    std::vector<char> selected;
    if (std::optional<ExpressionError> error = selectAtoms(*expression, frame, selected)) return error;
  }
  dropReadAhead();  // read with the selection before
  filter_.select = std::move(expression);
  goTo(current_);
  return std::nullopt;
}

bool TrajectorySession::setSlab(std::optional<Slab> slab) {
  if (!trajectory_) return false;
  if (reading_) {
    showStatus(kBusyText);
    return false;
  }
  const std::optional<Slab> before = filter_.slab;
  filter_.slab = slab;
  // The frame shown stays when it cannot be read again (other work runs): so does the slab.
  if (goTo(current_)) return true;
  filter_.slab = before;
  return false;
}

std::optional<ExpressionError> TrajectorySession::applySelectionText(const std::string& text) {
  if (text.find_first_not_of(" \t") == std::string::npos) return setSelection(std::nullopt);
  AtomExpression expression;
  if (std::optional<ExpressionError> error = parseAtomExpression(text, expression)) return error;
  return setSelection(std::move(expression));
}

void TrajectorySession::togglePlay() {
  if (play_.isActive()) {
    play_.stop();
  } else if (trajectory_) {
    // Play from the last frame starts over at the first.
    if (current_ + 1 >= frameCount() && indexComplete()) first();
    play_.start(1000 / framesPerSecond_);
  }
  publishStatus();
}

void TrajectorySession::askRate() {
  IntegerRequest request;
  request.title = "Frames per second";
  request.label = "Frames a second while playing (1 to " + std::to_string(kMaxFramesPerSecond) + "):";
  request.value = framesPerSecond_;
  request.minimum = 1;
  request.maximum = kMaxFramesPerSecond;
  const std::optional<int> rate = platform().integerDialog(request);
  if (!rate) return;
  framesPerSecond_ = std::clamp(*rate, 1, kMaxFramesPerSecond);
  if (play_.isActive()) play_.setInterval(1000 / framesPerSecond_);
}

void TrajectorySession::playStep() {
  if (backgroundWork().busy()) return;  // skipped, not queued
  if (current_ + 1 < frameCount()) {
    goTo(current_ + 1);
  } else if (indexComplete()) {
    play_.stop();
    publishStatus();
  }
}

bool TrajectorySession::readCurrent(Frame& frame, Messages& messages) {
  // A frame being read in the background has the file's reading to itself.
  if (reading_) {
    messages.push_back({MessageKind::Ownerless, "Warning !", kBusyText});
    return false;
  }
  dropReadAhead();  // the file's reading is this one's
  return trajectory_ && trajectory_->readFrame(current_, frame, messages) && !applyAtomFilter(filter_, frame);
}

void TrajectorySession::publishStatus() {
  trajectoryStatus().open = hasFrames();
  trajectoryStatus().fileShown = trajectory_ != nullptr;
  trajectoryStatus().playing = play_.isActive();
  emit changed();
}
