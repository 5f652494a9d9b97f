#include "app/view_picture.h"

#include <algorithm>
#include <cmath>

#include "app/picture_drawer.h"
#include "app/picture_renderings.h"
#include "app/picture_settings.h"
#include "model/scene_state.h"
#include "render/picture_notice.h"
#include "render/renderer.h"

namespace {

// The atoms that drew the last word on at least one pixel: the discs painted far to near
// over a raster of the picture's pixels, each taking the pixels whose centres it covers,
// or the one under its centre when it covers none (the painter sets a pixel for it too).
std::vector<char> atomsOwningPixels(const std::vector<Disc>& discs, int width, int height, std::size_t atoms) {
  std::vector<int> owner(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
  auto own = [&](long long px, long long py, int atom) {
    if (px >= 0 && py >= 0 && px < width && py < height)
      owner[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)] = atom;
  };
  for (const Disc& d : discs) {
    if (!(std::abs(d.x) < 1e9 && std::abs(d.y) < 1e9 && d.r < 1e9)) continue;
    const auto x0 = static_cast<long long>(std::max(std::ceil(d.x - d.r - 0.5), 0.0));
    const auto x1 = static_cast<long long>(std::min(std::floor(d.x + d.r - 0.5), double(width - 1)));
    const auto y0 = static_cast<long long>(std::max(std::ceil(d.y - d.r - 0.5), 0.0));
    const auto y1 = static_cast<long long>(std::min(std::floor(d.y + d.r - 0.5), double(height - 1)));
    bool any = false;
    for (long long py = y0; py <= y1; ++py)
      for (long long px = x0; px <= x1; ++px) {
        const double dx = double(px) + 0.5 - d.x, dy = double(py) + 0.5 - d.y;
        if (dx * dx + dy * dy > d.r * d.r) continue;
        own(px, py, d.atom);
        any = true;
      }
    if (!any) own(static_cast<long long>(std::floor(d.x)), static_cast<long long>(std::floor(d.y)), d.atom);
  }
  std::vector<char> shown(atoms, 0);
  for (const int a : owner)
    if (a >= 0 && static_cast<std::size_t>(a) < atoms) shown[static_cast<std::size_t>(a)] = 1;
  return shown;
}

}  // namespace

PictureKey PictureKey::of(const SceneState& s) {
  PictureKey k;
  k.lastAtom = s.lastAtom;
  k.lastSpecies = s.lastSpecies;
  k.topOrientation = s.topOrientation;
  k.phi = s.phi;
  k.theta = s.theta;
  k.zoom = s.zoom;
  k.eyeDistance = s.eyeDistance;
  k.atomRadius = s.atomRadius;
  k.centerX = s.centerX;
  k.centerY = s.centerY;
  k.centerZ = s.centerZ;
  k.screenEdge = s.screenEdge;
  k.backR = s.backR;
  k.backG = s.backG;
  k.backB = s.backB;
  k.showAxes = s.showAxes;
  k.showCell = s.showCell;
  k.cellR = s.cellR;
  k.cellG = s.cellG;
  k.cellB = s.cellB;
  if (s.cell)
    for (const auto* v : {&s.cell->a, &s.cell->b, &s.cell->c, &s.cell->origin})
      k.cell.insert(k.cell.end(), v->begin(), v->end());
  k.radiusFactor.assign(std::begin(s.radiusFactor), std::end(s.radiusFactor));
  k.colours.reserve(6 * kSpeciesCapacity);
  for (const auto* channel : {&s.fillR, &s.fillG, &s.fillB, &s.lineR, &s.lineG, &s.lineB})
    k.colours.insert(k.colours.end(), std::begin(*channel), std::end(*channel));
  k.generation = s.generation;
  k.hiddenSpecies = s.hiddenSpeciesNames;
  k.shaded = pictureSettings().shaded;
  k.showBonds = s.showBonds;
  k.bondRadius = s.bondRadius;
  k.bondsGeneration = s.bondsGeneration;
  k.bondCount = s.bonds.bonds.size();
  k.colouring = s.colouring;
  return k;
}

ViewPicture::ViewPicture() = default;
ViewPicture::~ViewPicture() = default;

void ViewPicture::drawOffThread(std::function<void()> arrived) {
  arrived_ = std::move(arrived);
  if (drawer_) return;
  drawer_ = std::make_unique<PictureDrawer>();
  drawer_->arrived = [this](DrawnPicture& drawn) { takeDrawn(drawn); };
}

bool ViewPicture::drawsOffThread(const SceneState& s) const {
  return drawer_ != nullptr && s.lastAtom >= 0 && s.lastAtom + 1 >= offThreadAtoms;
}

bool ViewPicture::drawing() const { return drawer_ != nullptr && drawer_->busy(); }

void ViewPicture::setBeforeDrawing(std::function<void()> hook) {
  if (drawer_) drawer_->setBeforeDrawing(std::move(hook));
}

const QImage& ViewPicture::image(QSize logicalSize, qreal devicePixelRatio, QColor windowColour) {
  const QSize pixels(int(std::lround(logicalSize.width() * devicePixelRatio)),
                     int(std::lround(logicalSize.height() * devicePixelRatio)));
  PictureKey key = PictureKey::of(scene());
  // A reduced picture only of the same atoms at the same size as the last exact one.
  const bool reduce = geometryHeld() && image_.size() == pixels && findShownAtoms();
  const bool current = !stale_ && reduce == reduced_ && image_.size() == pixels &&
                       image_.devicePixelRatio() == devicePixelRatio && windowColour_ == windowColour && key_ == key;
  if (current || pixels.isEmpty()) return image_;
  if (!reduce && drawsOffThread(scene())) {
    // The last picture is shown until the drawing thread has the new one.
    Wanted wanted{std::move(key), pixels, devicePixelRatio, windowColour};
    if (stale_ || !inFlight_ || !(*inFlight_ == wanted)) requestExact(wanted);
    stale_ = false;
    return image_;
  }
  if (inFlight_) {  // drawn here now: what the drawing thread draws is of an older scene
    drawer_->drop();
    inFlight_.reset();
  }
  // Rendered at device pixels with a ratio of 1, where the painter surface writes the
  // circles straight into the pixels; the ratio set afterwards shows it 1:1 on screen.
  if (image_.size() != pixels) image_ = QImage(pixels, QImage::Format_RGB32);
  image_.setDevicePixelRatio(1.0);
  // The window colour first; the picture covers it only where species are known.
  image_.fill(windowColour);
  const PictureInput in = pictureInput(scene());
  const SurfaceRect rect{0, 0, pixels.width(), pixels.height()};
  if (reduce) {
    renderReduced(in);  // the notice stays the exact picture's
  } else {
    drawIntoImage(in);
    const std::optional<PictureFrame> frame = pictureFrame(in, rect, 0, -1);
    notice_ = frame ? pictureNotice(pictureShortfall(in, *frame, drawn_, 0, 0, rect.right, rect.bottom)) : "";
    exactDrawn_ = true;
    shown_.atoms.clear();  // found again from these discs when asked for
    shown_.generation = 0;
  }
  reduced_ = reduce;
  image_.setDevicePixelRatio(devicePixelRatio);
  windowColour_ = windowColour;
  key_ = std::move(key);
  stale_ = false;
  ++renders_;
  return image_;
}

void ViewPicture::requestExact(const Wanted& wanted) {
  const SceneState& s = scene();
  PictureRequest request;
  request.in = pictureInput(s);
  if (request.in.bonds != nullptr) request.bonds.assign(request.in.bonds, request.in.bonds + request.in.bondCount);
  request.shaded = wanted.key.shaded;
  request.pixels = wanted.pixels;
  request.devicePixelRatio = wanted.devicePixelRatio;
  request.windowColour = wanted.windowColour;
  drawer_->draw(s, std::move(request));
  inFlight_ = wanted;
}

void ViewPicture::takeDrawn(DrawnPicture& drawn) {
  if (!inFlight_) return;
  // Swapped: the old picture goes back to be freed off the window's thread.
  std::swap(image_, drawn.image);
  std::swap(drawn_, drawn.drawn);
  notice_ = std::move(drawn.notice);
  reduced_ = false;
  exactDrawn_ = true;
  shown_.atoms.clear();
  shown_.generation = 0;
  windowColour_ = inFlight_->windowColour;
  key_ = std::move(inFlight_->key);
  inFlight_.reset();
  ++renders_;
  // The order of every atom that a drag left waiting, found with the picture, when the
  // atoms and the view are still those it was drawn of.
  if (geometryPending() && !geometryHeld() && key_ == PictureKey::of(scene()) && !drawn.order.empty())
    takePendingGeometry(drawn.depth, drawn.order);
  if (arrived_) arrived_();
}

bool ViewPicture::findShownAtoms() {
  const SceneState& s = scene();
  if (!shown_.atoms.empty()) return shown_.generation == s.generation;
  // Only from an exact picture of these atoms (reduced pictures lend drawn_ their discs).
  if (!exactDrawn_ || key_.generation != s.generation || drawn_.discs.empty()) return false;
  const std::vector<char> shown =
      atomsOwningPixels(drawn_.discs, image_.width(), image_.height(), static_cast<std::size_t>(s.lastAtom + 1));
  shown_.atoms.clear();
  for (std::size_t a = 0; a < shown.size(); ++a)
    if (shown[a]) shown_.atoms.push_back(static_cast<int>(a));
  const std::size_t n = shown_.atoms.size();
  shown_.x.resize(n);
  shown_.y.resize(n);
  shown_.z.resize(n);
  shown_.depth.resize(n);
  shown_.order.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const auto a = static_cast<std::size_t>(shown_.atoms[k]);
    shown_.x[k] = s.atomX[a];
    shown_.y[k] = s.atomY[a];
    shown_.z[k] = s.atomZ[a];
  }
  shown_.bonds.clear();
  for (const Bond& b : s.bonds.bonds)
    if ((b.a < static_cast<int>(shown.size()) && shown[static_cast<std::size_t>(b.a)]) ||
        (b.b < static_cast<int>(shown.size()) && shown[static_cast<std::size_t>(b.b)]))
      shown_.bonds.push_back(b);
  shown_.generation = s.generation;
  return !shown_.atoms.empty();
}

void ViewPicture::renderReduced(const PictureInput& full) {
  // The shown atoms' depths under the turned view, far to near; ties by atom number
  // as in the full order, since the atoms are ascending.
  PictureInput in = full;
  const int n = static_cast<int>(shown_.atoms.size());
  const double centre[3] = {in.centerX, in.centerY, in.centerZ};
  eyeDistances(shown_.x.data(), shown_.y.data(), shown_.z.data(), n, centre, in.eyeDistance, in.rot,
               shown_.depth.data());
  depthOrder(shown_.depth.data(), n, shown_.order.data(), shown_.scratch);
  for (int& k : shown_.order) k = shown_.atoms[static_cast<std::size_t>(k)];
  in.drawOrder = shown_.order.data();
  in.drawCount = n;
  if (in.bonds != nullptr) {
    in.bonds = shown_.bonds.data();
    in.bondCount = static_cast<int>(shown_.bonds.size());
  }
  drawIntoImage(in);
  exactDrawn_ = false;
}

void ViewPicture::drawIntoImage(const PictureInput& in) { drawViewImage(image_, in, pictureSettings().shaded, drawn_); }
