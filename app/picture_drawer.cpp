/*
 * Draws a scene's picture on a worker thread and hands it back on the window's thread. draw()
 * either reuses the kept atom copy and queues a picture job, or first has run() allocate room,
 * which takeAllocation() and copyNextSlice() fill before startJob() queues the picture. run()
 * takes one job at a time, and deliver() passes the result on if its ticket is still wanted_. Jobs
 * and results cross between the threads under mutex_; tickets catch results finished before drop()
 * could cancel them. Large buffers go through dispose() to be freed by the worker.
 */
#include "app/picture_drawer.h"

#include <QPainter>
#include <algorithm>
#include <new>

#include "app/picture_renderings.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "platform/painter_surface.h"
#include "render/picture_notice.h"
#include "render/renderer.h"

namespace {

// Atoms 0..lastAtom that every atom array of s holds.
std::size_t atomsHeld(const SceneState& s) {
  // The shortest array and lastAtom both limit the count, so that a copy stays inside the arrays:
  // lastAtom 9 with only 8 values in atomZ gives 8, and lastAtom -1 gives 0.
  const std::size_t held = std::min({s.atomX.size(), s.atomY.size(), s.atomZ.size(), s.atomSpecies.size()});
  return std::min<std::size_t>(held, static_cast<std::size_t>(std::clamp(s.lastAtom + 1, 0, kSceneAtomLimit)));
}

// Passes everything on to the window's painter surface, batches and pixels included (so
// that the picture is the same), until stop is cancelled: then it draws no more.
class StoppableSurface final : public DrawingSurface {
 public:
  StoppableSurface(DrawingSurface& target, const CancelFlag& stop) : target_(target), stop_(stop) {}
  // Pens, brushes and the mapping mode still pass after a stop: the drawing code is not told of it
  // and goes on selecting, restoring and deleting the objects it was given.
  SurfaceObject createSolidPen(int width, Colour colour) override { return target_.createSolidPen(width, colour); }
  SurfaceObject createSolidBrush(Colour colour) override { return target_.createSolidBrush(colour); }
  SurfaceObject selectPen(SurfaceObject pen) override { return target_.selectPen(pen); }
  SurfaceObject selectBrush(SurfaceObject brush) override { return target_.selectBrush(brush); }
  void deletePen(SurfaceObject pen) override { target_.deletePen(pen); }
  void deleteBrush(SurfaceObject brush) override { target_.deleteBrush(brush); }
  void rectangle(int left, int top, int right, int bottom) override {
    if (proceed()) target_.rectangle(left, top, right, bottom);
  }
  void ellipse(int left, int top, int right, int bottom) override {
    if (proceed()) target_.ellipse(left, top, right, bottom);
  }
  void moveTo(int x, int y) override { target_.moveTo(x, y); }
  void lineTo(int x, int y) override {
    if (proceed()) target_.lineTo(x, y);
  }
  MappingMode setMappingMode(MappingMode mode) override { return target_.setMappingMode(mode); }
  bool drawsEllipseBatches() const override { return target_.drawsEllipseBatches(); }
  // Looks at the flag before each run of figures, apart from proceed()'s count: 10000 figures go
  // out as 4096, 4096 and 1808, and a cancel drops the runs not yet begun.
  void ellipses(const EllipseFigure* figures, std::size_t count) override {
    for (std::size_t done = 0; done < count && !stop_.cancelled(); done += kLookEvery)
      target_.ellipses(figures + done, std::min<std::size_t>(kLookEvery, count - done));
  }
  std::optional<PixelArea> pixelArea() const override { return target_.pixelArea(); }
  void stick(double x0, double y0, double x1, double y1, int width, Colour fill, Colour line) override {
    if (proceed()) target_.stick(x0, y0, x1, y1, width, fill, line);
  }
  void text(int x, int y, int height, Colour colour, TextAnchor anchor, std::string_view text) override {
    target_.text(x, y, height, colour, anchor, text);
  }

 private:
  // Figures between two looks at the flag: a superseded picture stops within milliseconds.
  static constexpr std::size_t kLookEvery = 4096;
  // Counts one figure and reads the flag at each 4096th only; stopped_ then stays true, so that
  // the figures between later looks are dropped too.
  bool proceed() {
    if (++figures_ % kLookEvery == 0 && stop_.cancelled()) stopped_ = true;
    return !stopped_;
  }

  DrawingSurface& target_;
  const CancelFlag& stop_;
  std::size_t figures_ = 0;
  bool stopped_ = false;
};

}  // namespace

void drawViewImage(QImage& image, const PictureInput& in, bool shaded, Projection& drawn, const CancelFlag* stop) {
  if (shaded) {
    // The shaded drawing is not given stop, so a cancelled one runs to its end and drawJob()
    // discards it afterwards.
    paintShadedView(image, in, drawn);
    return;
  }
  QPainter painter(&image);
  PainterSurface surface(painter);
  if (stop == nullptr) {
    renderPicture(surface, in, SurfaceRect{0, 0, image.width(), image.height()}, 0, -1, &drawn);
    return;
  }
  StoppableSurface stoppable(surface, *stop);
  renderPicture(stoppable, in, SurfaceRect{0, 0, image.width(), image.height()}, 0, -1, &drawn);
}

PictureDrawer::PictureDrawer() {
  // With interval 0 the timer fires once the waiting events are handled, which lets the window
  // answer between slices.
  copySlices_.setInterval(0);
  connect(&copySlices_, &QTimer::timeout, this, &PictureDrawer::copyNextSlice);
}

PictureDrawer::~PictureDrawer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so that the thread cannot miss it between testing its wait condition and
    // falling asleep.
    quit_ = true;
    next_.reset();
    if (running_) running_->requestCancel();
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

std::uint64_t PictureDrawer::draw(const SceneState& s, PictureRequest request) {
  drop();
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });  // at the first picture
  // Tickets start at 1, which leaves 0 to mean that no picture is awaited.
  wanted_ = ++tickets_;
  // Only the address is kept: s must stay alive until its last slice is copied.
  source_ = &s;
  copyingFor_ = std::move(request);
  if (atoms_ && atoms_->generation == s.generation) {
    startJob();
    return wanted_;
  }
  // Other atoms: copied anew, in slices between events, into a copy of their own (the
  // drawing thread may still read the last one) made there.
  copyGeneration_ = s.generation;
  Job job;
  job.ticket = wanted_;
  // Gives up the old copy so that the worker can free it before allocating; atoms_ stays null
  // until the new copy is complete.
  job.atoms = std::move(atoms_);
  job.allocate = atomsHeld(s);
  job.stop = std::make_shared<CancelFlag>();
  {
    std::lock_guard lock(mutex_);
    next_ = std::move(job);
  }
  wake_.notify_one();
  return wanted_;
}

void PictureDrawer::takeAllocation() {
  std::optional<std::pair<std::uint64_t, std::shared_ptr<AtomCopy>>> allocated;
  {
    std::lock_guard lock(mutex_);
    allocated.swap(allocated_);
  }
  if (!allocated) return;
  // drop() leaves allocated_ alone, so room made for a superseded request can still turn up here,
  // with a ticket that no longer matches.
  if (allocated->first != wanted_ || !copyingFor_) {
    dispose({std::nullopt, std::move(allocated->second)});
    return;
  }
  copying_ = std::move(allocated->second);
  copying_->generation = copyGeneration_;
  copied_ = 0;
  copyNextSlice();
}

// Locks mutex_ itself, so the caller must not hold it.
void PictureDrawer::dispose(Trash trash) {
  {
    std::lock_guard lock(mutex_);
    trash_.push_back(std::move(trash));
  }
  wake_.notify_one();
}

void PictureDrawer::setBeforeDrawing(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  beforeDrawing_ = std::move(hook);
}

void PictureDrawer::drop() {
  wanted_ = 0;
  copyingFor_.reset();
  copySlices_.stop();
  if (copying_) dispose({std::nullopt, std::move(copying_)});
  std::optional<Job> waiting;
  {
    std::lock_guard lock(mutex_);
    // run() moves a job from next_ to running_ under one lock, so an unfinished job is found in
    // one of the two.
    waiting.swap(next_);
    if (running_) running_->requestCancel();
  }
  if (waiting && waiting->atoms) dispose({std::nullopt, std::move(waiting->atoms)});
}

void PictureDrawer::copyNextSlice() {
  if (!copyingFor_ || !copying_) return;
  const SceneState& s = *source_;
  const std::size_t n = copying_->x.size();
  // The atoms changed meanwhile: the request was of others; a new one follows.
  if (s.generation != copying_->generation || atomsHeld(s) != n) {
    dispose({std::nullopt, std::move(copying_)});
    drop();
    return;
  }
  // 2500000 atoms take three slices, ending at 1048576, 2097152 and 2500000; with no atoms the
  // first call already starts the job.
  const std::size_t end = std::min(n, copied_ + kCopySlice);
  const auto from = static_cast<std::ptrdiff_t>(copied_), to = static_cast<std::ptrdiff_t>(end);
  std::copy(s.atomX.begin() + from, s.atomX.begin() + to, copying_->x.begin() + from);
  std::copy(s.atomY.begin() + from, s.atomY.begin() + to, copying_->y.begin() + from);
  std::copy(s.atomZ.begin() + from, s.atomZ.begin() + to, copying_->z.begin() + from);
  std::copy(s.atomSpecies.begin() + from, s.atomSpecies.begin() + to, copying_->species.begin() + from);
  copied_ = end;
  if (copied_ < n) {
    copySlices_.start();
    return;
  }
  copySlices_.stop();
  atoms_ = std::move(copying_);
  startJob();
}

void PictureDrawer::startJob() {
  Job job;
  job.ticket = wanted_;
  // Shared, not copied: the job keeps these atoms alive even if atoms_ is given up while it draws.
  job.atoms = atoms_;
  job.request = std::move(*copyingFor_);
  copyingFor_.reset();
  job.stop = std::make_shared<CancelFlag>();
  {
    std::lock_guard lock(mutex_);
    next_ = std::move(job);
  }
  wake_.notify_one();
}

void PictureDrawer::run() {
  for (;;) {
    Job job;
    std::vector<Trash> trash;
    std::function<void()> beforeDrawing;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || next_.has_value() || !trash_.empty(); });
      if (quit_) return;
      trash.swap(trash_);
      if (!next_) continue;  // the trash goes as this scope ends
      job = std::move(*next_);
      next_.reset();
      running_ = job.stop;
      beforeDrawing = beforeDrawing_;
    }
    // Freed after the lock is released, so that the window's thread does not wait for large
    // buffers to go.
    trash.clear();
    if (job.allocate) {
      std::shared_ptr<AtomCopy> room;
      try {
        job.atoms.reset();  // the last copy, if nothing else holds it
        room = std::make_shared<AtomCopy>();
        room->x.resize(*job.allocate);
        room->y.resize(*job.allocate);
        room->z.resize(*job.allocate);
        room->species.resize(*job.allocate);
      } catch (const std::bad_alloc&) {  // no picture: the last one stays
        room.reset();
      }
      std::lock_guard lock(mutex_);
      running_.reset();
      if (!room || job.stop->cancelled()) continue;
      allocated_.emplace(job.ticket, std::move(room));
      QMetaObject::invokeMethod(this, "takeAllocation", Qt::QueuedConnection);
      continue;
    }
    if (beforeDrawing) beforeDrawing();
    std::optional<DrawnPicture> drawn;
    try {
      if (!job.stop->cancelled()) drawn = drawJob(job);
    } catch (const std::bad_alloc&) {  // a paint cannot fail: the last picture stays
    } catch (const WorkCancelled&) {
    }
    std::lock_guard lock(mutex_);
    running_.reset();
    // drop() cancels under this same lock, so a job cancelled by now is not published; one dropped
    // later fails the ticket test in deliver().
    if (!drawn || job.stop->cancelled()) continue;
    ready_ = std::move(drawn);
    // Told by an event: the picture is taken on the window's thread, under the lock.
    QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
  }
}

DrawnPicture PictureDrawer::drawJob(Job& job) {
  DrawnPicture out;
  out.ticket = job.ticket;
  const AtomCopy& atoms = *job.atoms;
  PictureRequest& request = job.request;
  PictureInput& in = request.in;
  const int n = static_cast<int>(atoms.x.size());
  // The depths and the far-to-near order of every atom, as the scene's geometry finds them.
  out.depth.resize(static_cast<std::size_t>(n));
  // Holds one entry even without atoms, so that in.drawOrder points at a real element.
  out.order.assign(static_cast<std::size_t>(std::max(n, 1)), 0);
  if (n > 0) {
    const double centre[3] = {in.centerX, in.centerY, in.centerZ};
    eyeDistances(atoms.x.data(), atoms.y.data(), atoms.z.data(), n, centre, in.eyeDistance, in.rot, out.depth.data());
    DepthSortScratch scratch;
    depthOrder(out.depth.data(), n, out.order.data(), scratch);
  }
  throwIfCancelled(job.stop.get());
  in.x = atoms.x.data();
  in.y = atoms.y.data();
  in.z = atoms.z.data();
  in.species = atoms.species.data();
  in.atomCount = n;
  in.drawOrder = out.order.data();
  in.drawCount = n;
  // The pointer that came with the request only tells whether there are bonds; the ones drawn are
  // the job's own.
  if (in.bonds != nullptr) in.bonds = request.bonds.data();
  out.image = QImage(request.pixels, QImage::Format_RGB32);
  out.image.fill(request.windowColour);
  drawViewImage(out.image, in, request.shaded, out.drawn, job.stop.get());
  // A stopped flat drawing returns normally with a partial image, which must not be delivered.
  throwIfCancelled(job.stop.get());
  const SurfaceRect rect{0, 0, request.pixels.width(), request.pixels.height()};
  const std::optional<PictureFrame> frame = pictureFrame(in, rect, 0, -1);
  out.notice = frame ? pictureNotice(pictureShortfall(in, *frame, out.drawn, 0, 0, rect.right, rect.bottom)) : "";
  // Set after drawing, because a painter on an image of ratio 2 would double the coordinates,
  // which are plain pixels above.
  out.image.setDevicePixelRatio(request.devicePixelRatio);
  return out;
}

void PictureDrawer::deliver() {
  std::optional<DrawnPicture> drawn;
  {
    std::lock_guard lock(mutex_);
    drawn.swap(ready_);
  }
  // Two queued calls can meet one picture, when a newer one replaced it in ready_; the second call
  // finds nothing.
  if (!drawn) return;
  if (drawn->ticket == wanted_) {  // else superseded meanwhile
    // Cleared before the callback, so that busy() is false inside it and a draw() made there keeps
    // its new ticket.
    wanted_ = 0;
    if (arrived) arrived(*drawn);  // swaps in what it keeps
  }
  // Also takes whatever old buffers the callback swapped into the picture.
  dispose({std::move(drawn), nullptr});
}
