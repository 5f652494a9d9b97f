#pragma once
// The window's exact picture of a large scene, drawn on a thread of its own so that the
// window keeps answering: from a copy of the atoms (taken on the window's thread in
// slices between events, and kept while the atoms stay the same) and the view as it was
// asked for. Each request supersedes the one before: the older stops where it is, or is
// dropped when done, and never arrives.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "io/cancel_flag.h"
#include "render/projection.h"

struct SceneState;

/// Draws in into image (of the picture's pixels, filled with the window colour), shaded
/// or flat; drawn receives the discs. A flat picture stops early when stop is cancelled.
void drawViewImage(QImage& image, const PictureInput& in, bool shaded, Projection& drawn,
                   const CancelFlag* stop = nullptr);

/// The atoms of one scene generation, copied: never changed once complete.
struct AtomCopy {
  std::uint64_t generation = 0;
  std::vector<double> x, y, z;
  std::vector<int> species;
};

/// What a picture is drawn of: the view's values (in; its atom arrays and order are
/// filled in on the drawing thread) and the image asked for.
struct PictureRequest {
  PictureInput in;
  std::vector<Bond> bonds;  // in.bonds point here once drawn
  bool shaded = false;
  QSize pixels;
  qreal devicePixelRatio = 1.0;
  QColor windowColour;
};

/// A finished picture with the depths and order of every atom it sorted.
struct DrawnPicture {
  std::uint64_t ticket = 0;
  QImage image;  // at the request's device pixel ratio
  Projection drawn;
  std::string notice;
  std::vector<double> depth;
  std::vector<int> order;
};

class PictureDrawer final : public QObject {
  Q_OBJECT
 public:
  PictureDrawer();
  /// Stops the drawing thread, started with the first picture (a picture under way is dropped).
  ~PictureDrawer() override;

  /// Draws request of scene s's atoms; returns its ticket. The request before, if any,
  /// never arrives.
  std::uint64_t draw(const SceneState& s, PictureRequest request);
  /// Drops the request under way, if any.
  void drop();
  /// True from draw() until its picture arrived or was dropped.
  bool busy() const { return wanted_ != 0; }

  /// Called on the window's thread with each picture that was not superseded.
  std::function<void(DrawnPicture&)> arrived;
  /// Tests: hook is called on the drawing thread as it takes a request, before drawing it.
  void setBeforeDrawing(std::function<void()> hook);

  /// Atoms copied between two events while the atoms are copied.
  static constexpr std::size_t kCopySlice = std::size_t{1} << 20;

 private:
  struct Job {
    std::uint64_t ticket = 0;
    std::shared_ptr<const AtomCopy> atoms;
    PictureRequest request;
    std::shared_ptr<CancelFlag> stop;
    // Not a picture: room for a copy of this many atoms, made on the drawing thread
    // (fresh memory is slow to touch the first time).
    std::optional<std::size_t> allocate;
  };
  // What the window's thread is done with, freed on the drawing thread.
  struct Trash {
    std::optional<DrawnPicture> picture;
    std::shared_ptr<const AtomCopy> atoms;
  };
  void dispose(Trash trash);
  void copyNextSlice();
  void startJob();
  void run();
  static DrawnPicture drawJob(Job& job);

 private slots:
  // Called by name from the drawing thread: the queued call then stays inside Qt, whose
  // locks ThreadSanitizer sees, instead of a slot object shared between the threads.
  void takeAllocation();
  void deliver();

 private:
  // The window's thread.
  std::uint64_t tickets_ = 0;
  std::uint64_t wanted_ = 0;                  // the ticket whose picture is awaited (0: none)
  std::optional<PictureRequest> copyingFor_;  // the request the copy is made for
  std::shared_ptr<AtomCopy> copying_;         // being filled
  std::size_t copied_ = 0;
  std::uint64_t copyGeneration_ = 0;       // the generation the copy is made of
  std::shared_ptr<const AtomCopy> atoms_;  // the last complete copy
  const SceneState* source_ = nullptr;     // the scene copied from
  QTimer copySlices_;

  // Shared with the drawing thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> next_;
  std::shared_ptr<CancelFlag> running_;  // the stop of the job being drawn
  std::optional<DrawnPicture> ready_;
  std::optional<std::pair<std::uint64_t, std::shared_ptr<AtomCopy>>> allocated_;
  std::vector<Trash> trash_;
  bool quit_ = false;
  std::function<void()> beforeDrawing_;
  std::thread thread_;
};
