/*
 * Draws figures through a QPainter or, when its device is a plain 32-bit image, straight into the
 * image's pixels. The pixel target is looked for once, in the constructor; each figure then picks
 * its way by the mapping mode and, where the selected pen draws it, by that pen's width. Pens and
 * brushes are numbered from 1, kept in vectors beside their pixel colours, and handed to the
 * painter only when a figure needs them. The destructor puts back the painter's transform, pen,
 * brush and antialiasing, so the painter must outlive the surface.
 */
#include "platform/painter_surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "model/parallel_parts.h"

namespace {

// A Colour has red in its lowest byte, a pixel has blue there: red, 0x0000FF, becomes 0xFFFF0000.
std::uint32_t argb(Colour c) { return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

// Pixel memory the figures may be written to directly: an unshared 32-bit image with
// no transform, clip, opacity or blending in the painter's way.
PixelTarget directTarget(QPainter& painter) {
  QPaintDevice* device = painter.device();
  if (!device || device->devType() != QInternal::Image) return {};
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  // An opaque colour, as argb makes it, has the same bits in all three formats, so one value
  // serves them all.
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied)
    return {};
  // bits() copies a shared image first, and the pointer would then lead to other memory than the
  // painter began on.
  if (!image->isDetached() || image->devicePixelRatio() != 1.0) return {};
  if (painter.worldTransform().type() != QTransform::TxNone || painter.hasClipping() ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
    return {};
  // The pointer is kept as long as the surface, so the image must not be shared or replaced
  // meanwhile.
  return PixelTarget{reinterpret_cast<std::uint32_t*>(image->bits()), image->width(), image->height(),
                     std::ptrdiff_t(image->bytesPerLine())};
}

QColor qtColour(Colour c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

constexpr double kHundredthsOfMmPerInch = 2540.0;
// Larger pixel boxes go through the floating-point overload, whose size cannot overflow.
constexpr std::int64_t kMaxPixelBox = 1 << 24;

}  // namespace

PainterSurface::PainterSurface(QPainter& painter)
    : painter_(painter),
      pixelTransform_(painter.worldTransform()),
      savedPen_(painter.pen()),
      savedBrush_(painter.brush()),
      savedAntialiasing_(painter.testRenderHint(QPainter::Antialiasing)),
      direct_(directTarget(painter)) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  // Stock objects as a fresh device context has them: black pen, white brush.
  currentPen_ = createSolidPen(1, rgbColour(0, 0, 0));
  // From here on both current handles are at least 1, so the lookups at handle - 1 find an entry
  // without a test.
  currentBrush_ = createSolidBrush(rgbColour(255, 255, 255));
}

PainterSurface::~PainterSurface() {
  painter_.setWorldTransform(pixelTransform_);
  painter_.setPen(savedPen_);
  painter_.setBrush(savedBrush_);
  painter_.setRenderHint(QPainter::Antialiasing, savedAntialiasing_);
}

SurfaceObject PainterSurface::createSolidPen(int width, Colour colour) {
  const int w = std::max(width, 1);
  const std::uint64_t key = (std::uint64_t(std::uint32_t(w)) << 32) | colour;
  if (key == lastPenKey_) return lastPen_;
  auto it = penCache_.find(key);
  if (it == penCache_.end()) {
    // Width 1 means the thinnest line the device shows, as it does on the classic
    // device context (0.01 mm would vanish on paper); wider pens scale with the mapping.
    QPen pen(qtColour(colour));
    pen.setWidth(w);
    pen.setCosmetic(w == 1);
    pen.setJoinStyle(Qt::MiterJoin);
    pens_.push_back(pen);
    // A wider pen's entry is 0 and goes unread, since drawsDirectly lets only thin pens through.
    penArgb_.push_back(w == 1 ? argb(colour) : 0u);
    penThin_.push_back(w == 1);
    // The three vectors grow together, so their size after the push is the new handle: the first
    // pen is 1, with its data at index 0.
    it = penCache_.emplace(key, SurfaceObject(pens_.size())).first;
  }
  lastPenKey_ = key;
  lastPen_ = it->second;
  return lastPen_;
}

SurfaceObject PainterSurface::createSolidBrush(Colour colour) {
  // Without the mask, one colour with different high bits would take several entries.
  colour &= 0xFFFFFFu;
  if (colour == lastBrushColour_) return lastBrush_;
  auto it = brushCache_.find(colour);
  if (it == brushCache_.end()) {
    brushes_.emplace_back(qtColour(colour));
    brushArgb_.push_back(argb(colour));
    it = brushCache_.emplace(colour, SurfaceObject(brushes_.size())).first;
  }
  lastBrushColour_ = colour;
  lastBrush_ = it->second;
  return lastBrush_;
}

// Returns the pen selected before, also when the handle is unknown and nothing changes. The
// painter itself gets the pen later, in applyPen.
SurfaceObject PainterSurface::selectPen(SurfaceObject pen) {
  const SurfaceObject previous = currentPen_;
  if (pen <= 0 || std::size_t(pen) > pens_.size()) return previous;
  currentPen_ = pen;
  return previous;
}

SurfaceObject PainterSurface::selectBrush(SurfaceObject brush) {
  const SurfaceObject previous = currentBrush_;
  if (brush <= 0 || std::size_t(brush) > brushes_.size()) return previous;
  currentBrush_ = brush;
  return previous;
}

// Direct figures take coordinates as pixel numbers, past the painter's transform, so 0.01 mm units
// have to go through the painter, and so do pens wider than 1.
bool PainterSurface::drawsDirectly() const {
  return direct_.bits && mode_ == MappingMode::Pixels && penThin_[std::size_t(currentPen_ - 1)];
}

// Skips the painter when it already has this pen. That holds only while nothing else changes the
// painter's pen for good; text() sets one, but between save and restore.
void PainterSurface::applyPen() {
  if (painterPen_ == currentPen_) return;
  painter_.setPen(pens_[std::size_t(currentPen_ - 1)]);
  painterPen_ = currentPen_;
}

void PainterSurface::applyBrush() {
  if (painterBrush_ == currentBrush_) return;
  painter_.setBrush(brushes_[std::size_t(currentBrush_ - 1)]);
  painterBrush_ = currentBrush_;
}

QRectF PainterSurface::box(int left, int top, int right, int bottom) const {
  double l = std::min(left, right), r = std::max(left, right);
  double t = std::min(top, bottom), b = std::max(top, bottom);
  // In pixels the box covers left..right-1; in 0.01 mm the exact span.
  if (mode_ == MappingMode::Pixels) {
    r -= 1;
    b -= 1;
  }
  return QRectF(QPointF(l, t), QPointF(std::max(l, r), std::max(t, b)));
}

void PainterSurface::rectangle(int left, int top, int right, int bottom) {
  if (left == right || top == bottom) return;
  if (drawsDirectly()) {
    rasterRectangle(direct_, left, top, right, bottom, penArgb_[std::size_t(currentPen_ - 1)],
                    brushArgb_[std::size_t(currentBrush_ - 1)]);
    return;
  }
  applyPen();
  applyBrush();
  painter_.drawRect(box(left, top, right, bottom));
}

void PainterSurface::ellipse(int left, int top, int right, int bottom) {
  if (left == right || top == bottom) return;  // an empty box draws nothing
  if (drawsDirectly()) {
    rasterEllipse(direct_, left, top, right, bottom, penArgb_[std::size_t(currentPen_ - 1)],
                  brushArgb_[std::size_t(currentBrush_ - 1)], &shapes_);
    return;
  }
  applyPen();
  applyBrush();
  if (mode_ == MappingMode::Pixels) {
    // The integer overload takes the raster engine's fast aliased path. 64-bit sums:
    // far-off atoms may carry coordinates near the int limits.
    const std::int64_t l = std::min(left, right), t = std::min(top, bottom);
    // The same span as box() gives: a box from 10 to 14 has w = 3, and its outline ends on column
    // 13.
    const std::int64_t w = std::int64_t(std::max(left, right)) - l - 1;
    const std::int64_t h = std::int64_t(std::max(top, bottom)) - t - 1;
    if (w <= kMaxPixelBox && h <= kMaxPixelBox) {
      painter_.drawEllipse(QRect(int(l), int(t), int(w), int(h)));
      return;
    }
  }
  painter_.drawEllipse(box(left, top, right, bottom));
}

// Asks nothing about the selected pen, unlike drawsDirectly, because batch figures and sticks
// bring their own colours.
bool PainterSurface::drawsEllipseBatches() const { return direct_.bits && mode_ == MappingMode::Pixels; }

void PainterSurface::ellipses(const EllipseFigure* figures, std::size_t count) {
  if (!drawsEllipseBatches()) {
    DrawingSurface::ellipses(figures, count);
    return;
  }
  // Every band goes through all the figures in order and draws its rows of each, so
  // the pixels are those of drawing them one by one.
  constexpr std::size_t kFiguresPerBand = 20'000;
  constexpr int kMaxBands = 8;
  const int bands = std::min(partsFor(count, kFiguresPerBand, kMaxBands), std::max(direct_.height, 1));
  // Band 0 uses shapes_ and each further band a cache of its own, so no two threads write to the
  // same one. The vector grows before the threads start, as growing it later would move caches in
  // use.
  if (bandShapes_.size() < std::size_t(bands - 1)) bandShapes_.resize(std::size_t(bands - 1));
  runInParts(bands, [&](int k) {
    // What the loop reads is copied to this thread's own stack first: reading it where
    // another thread writes nearby (its stack, the shape caches) would halve the speed.
    const PixelTarget target = direct_;
    // Each band ends where the next begins, so no row is missed or drawn twice: 100 rows in 3
    // bands give 0..33, 33..66 and 66..100, the end not included. The product is taken in 64 bits
    // so that it cannot overflow.
    const RowBand band{int(std::int64_t(target.height) * k / bands),
                       int(std::int64_t(target.height) * (k + 1) / bands)};
    EllipseShapes& shapes = k == 0 ? shapes_ : bandShapes_[std::size_t(k - 1)];
    const EllipseFigure* const first = figures;
    const EllipseFigure* const end = figures + count;
    for (const EllipseFigure* f = first; f != end; ++f) {
      // Passes over figures without a row in this band; the lower edge is not part of the figure,
      // so one from 10 to 20 is no work for a band that begins at 20.
      if (std::max(f->top, f->bottom) <= band.begin || std::min(f->top, f->bottom) >= band.end) continue;
      rasterEllipse(target, f->left, f->top, f->right, f->bottom, argb(f->line), argb(f->fill), &shapes, band);
    }
  });
}

std::optional<PixelArea> PainterSurface::pixelArea() const {
  if (!drawsEllipseBatches()) return std::nullopt;
  return PixelArea{direct_.width, direct_.height};
}

void PainterSurface::stick(double x0, double y0, double x1, double y1, int width, Colour fill, Colour line) {
  // Draws nothing where the pixels cannot be written directly; drawsEllipseBatches tells a caller
  // so beforehand.
  if (drawsEllipseBatches()) rasterStick(direct_, x0, y0, x1, y1, width, argb(fill), argb(line));
}

void PainterSurface::moveTo(int x, int y) { position_ = QPointF(x, y); }

void PainterSurface::lineTo(int x, int y) {
  const QPointF end(x, y);
  if (drawsDirectly()) {
    rasterLine(direct_, int(position_.x()), int(position_.y()), x, y, penArgb_[std::size_t(currentPen_ - 1)]);
    position_ = end;
    return;
  }
  applyPen();
  painter_.drawLine(position_, end);
  position_ = end;
}

void PainterSurface::text(int x, int y, int height, Colour colour, TextAnchor anchor, std::string_view text) {
  if (height <= 0 || text.empty()) return;
  painter_.save();
  QFont font(QStringLiteral("Helvetica"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(height);
  painter_.setFont(font);
  painter_.setPen(qtColour(colour));
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  // The anchor becomes the origin before the flip below, so the text turns over in its place and
  // not about the page's origin.
  painter_.translate(x, y);
  if (mode_ == MappingMode::HiMetric) painter_.scale(1.0, -1.0);  // y grows up here: the text stays upright
  const QString line = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  const double start = anchor == TextAnchor::End ? -QFontMetricsF(font).horizontalAdvance(line) : 0.0;
  painter_.drawText(QPointF(start, 0.0), line);
  painter_.restore();
}

QTransform PainterSurface::hiMetricTransform(double dpiX, double dpiY) {
  // At 96 dpi, 2540 units (one inch) become 96 pixels; the minus sign makes y grow upwards.
  return QTransform::fromScale(dpiX / kHundredthsOfMmPerInch, -dpiY / kHundredthsOfMmPerInch);
}

MappingMode PainterSurface::setMappingMode(MappingMode mode) {
  const MappingMode previous = mode_;
  if (mode == mode_) return previous;
  mode_ = mode;
  if (mode == MappingMode::HiMetric) {
    const QPaintDevice* device = painter_.device();
    const double dpiX = device ? device->logicalDpiX() : 96.0;
    const double dpiY = device ? device->logicalDpiY() : 96.0;
    // The left factor applies first: units to pixels, then the transform the painter came with.
    // Starting from pixelTransform_ each time keeps repeated switches from adding up.
    painter_.setWorldTransform(hiMetricTransform(dpiX, dpiY) * pixelTransform_);
  } else {
    painter_.setWorldTransform(pixelTransform_);
  }
  return previous;
}
