#pragma once
// The open file of frames in the window: the frame shown, the index of the others built
// on a worker thread while the window answers, and Play. A frame is read, and committed
// with its bonds and depth sort to a copy of the scene's parameters, off the window's
// thread as background work; the scene takes it in on the window's thread. Memory holds
// the frame shown, the frame being read and the index, never the whole file.

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "model/atom_filter.h"
#include "model/frame.h"
#include "model/message.h"

class Trajectory;

class TrajectorySession final : public QObject {
  Q_OBJECT
 public:
  TrajectorySession();
  /// Stops the scan and waits for it.
  ~TrajectorySession() override;

  /// Takes a trajectory whose first frame is in the scene and scans on for its frames.
  void start(std::unique_ptr<Trajectory> trajectory);
  /// Forgets the file (another file was opened, or it was closed).
  void close();

  /// A file of another format is shown (its frame can be read again).
  bool isOpen() const { return trajectory_ != nullptr; }
  /// ... and it holds more than one frame, or may: the frame commands apply.
  bool hasFrames() const;
  /// The frame shown, counted from 0.
  std::size_t current() const { return current_; }
  /// The frames found so far (grows while the index is built).
  std::size_t frameCount() const;
  bool indexComplete() const;
  /// "Frame i of n" (counted from 1), empty unless hasFrames().
  std::string positionText() const;

  /// Reads frame index and puts it into the scene keeping the view and the species
  /// parameters. A frame that cannot be read is said in a message box and the frame
  /// shown stays; so it does after Cancel, or when other work runs. False when nothing
  /// changed.
  bool goTo(std::size_t index);
  void next();
  void previous();
  void first();
  void last();
  /// Go to frame...: asks for the frame's number.
  void askAndGoTo();

  bool playing() const { return play_.isActive(); }
  /// Play/Pause; Play stops by itself at the last frame.
  void togglePlay();
  /// Frames per second asks for the rate of Play.
  void askRate();
  int framesPerSecond() const { return framesPerSecond_; }

  /// The selection field's Enter: text blank shows every atom, else it is read as the
  /// expression choosing the atoms shown in every frame. The error, with nothing changed,
  /// when it cannot be read or names what the frame shown lacks.
  std::optional<ExpressionError> applySelectionText(const std::string& text);
  /// Shows only the atoms expression selects (nullopt: all); the frame shown is read
  /// again. The error (the selection then as it was) when the frame lacks a name.
  std::optional<ExpressionError> setSelection(std::optional<AtomExpression> expression);
  /// The expression choosing the atoms shown; empty when all are shown.
  std::string selectionText() const { return filter_.select ? filter_.select->source : std::string(); }

  /// Shows only the atoms within slab (nullopt: no slab) in every frame, with those the
  /// selection chooses; the frame shown is read again. False, the slab as it was, when
  /// that cannot be done now (other work runs).
  bool setSlab(std::optional<Slab> slab);
  const std::optional<Slab>& slab() const { return filter_.slab; }
  /// The box round every atom of the frame shown, before selection and slab (none
  /// without atoms): the offsets a slab can take.
  const std::optional<AtomBox>& frameBox() const { return box_; }

  /// Reads the frame shown again as the file gives it, the atoms selected (for an XYZ copy).
  bool readCurrent(Frame& frame, Messages& messages);

  /// Waits until the index is complete (tests and benchmarks).
  void waitForIndex();
  /// The frame being read ahead of the one shown (the next, or the one before after a
  /// step back); none: nothing is read ahead.
  std::optional<std::size_t> readingAhead() const;

 signals:
  /// The frame shown or the number of frames changed.
  void changed();
  /// goTo put another frame into the scene.
  void frameShown();

 private:
  void stopScan();
  void poll();
  void playStep();
  void publishStatus();
  // The next frame in the direction of the last step, read, filtered and committed to a
  // copy of the scene's parameters on a thread of its own while this one is shown.
  struct ReadAhead;
  void startReadAhead();
  // Stops the reading ahead and waits for it: the file's reading is free again.
  void dropReadAhead();

  // Shared with the reading of a frame in the background, which a close may outlive.
  std::shared_ptr<Trajectory> trajectory_;
  bool reading_ = false;  // a frame is being read in the background
  std::thread scan_;
  std::atomic<bool> stopScan_{false};
  std::atomic<bool> scanOutOfMemory_{false};  // the scan stopped short: said once by poll()
  AtomFilter filter_;                         // the atoms of every frame shown; reset with each file
  std::optional<AtomBox> box_;                // round the whole frame shown
  std::size_t current_ = 0;
  bool steppedBack_ = false;  // the last step went to the frame before
  std::unique_ptr<ReadAhead> ahead_;
  std::size_t shownCount_ = 0;
  bool problemShown_ = false;
  int framesPerSecond_ = 10;
  QTimer poll_;
  QTimer play_;
};
