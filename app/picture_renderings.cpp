#include "app/picture_renderings.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <new>
#include <unordered_map>
#include <utility>

#include "app/background_work.h"
#include "app/picture_settings.h"
#include "model/scene_state.h"
#include "platform/painter_surface.h"
#include "render/disc_raster.h"
#include "render/classic_layout.h"
#include "render/picture_files.h"
#include "render/renderer.h"
#include "render/sphere_shading.h"
#include "render/stick_shading.h"
#include "render/watched_surface.h"

namespace {

// 254 dots per inch: one pixel per 0.1 mm, so the 70 mm square is 700 pixels.
constexpr int kClipboardDpi = 254;
constexpr int kClipboardPixels = 700;

QColor qtColour(Colour c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The brush of a shaded stick's inside, half units to either side of its axis: its
// gradient across, lit as the spheres are (y grows upward here).
QBrush stickBrush(const Picture::Line& line, double half) {
  const double dx = line.to.x - line.from.x, dy = line.to.y - line.from.y, length = std::hypot(dx, dy);
  if (!(length > 0.0) || !std::isfinite(length)) return QBrush(qtColour(line.colour));
  const double nx = -dy / length, ny = dx / length;
  QLinearGradient gradient(QPointF(line.from.x - nx * half, line.from.y - ny * half),
                           QPointF(line.from.x + nx * half, line.from.y + ny * half));
  for (const GradientStop& stop : stickStops(line.colour, stickFocus(nx, -ny)))
    gradient.setColorAt(stop.offset, qtColour(stop.colour));
  return QBrush(gradient);
}

// The page with shaded spheres: the flat page's picture, each disc filled with its
// species' gradient and outlined with the thinnest pen, as the flat page outlines them;
// each stick shaded across as a cylinder.
void paintShadedPage(QPainter& painter, const Picture& picture) {
  painter.save();
  const QPaintDevice* device = painter.device();
  painter.setWorldTransform(
      PainterSurface::hiMetricTransform(device ? device->logicalDpiX() : 96.0, device ? device->logicalDpiY() : 96.0) *
      painter.worldTransform());
  painter.setRenderHint(QPainter::Antialiasing, true);
  const PictureBox& box = picture.backgroundBox;
  if (picture.background)
    painter.fillRect(QRectF(QPointF(box.left, box.bottom), QPointF(box.right, box.top)), qtColour(picture.backColour));
  // The gradient spans each disc's box; y grows upward here, so the light's focus lies
  // toward the box's larger y.
  auto sphereBrush = [](Colour fill) {
    QRadialGradient gradient(QPointF(0.5, 0.5), 0.5, QPointF(0.5 + 0.5 * kSphereFocus, 0.5 - 0.5 * kSphereFocus));
    gradient.setCoordinateMode(QGradient::ObjectMode);
    for (const GradientStop& stop : sphereStops(fill)) gradient.setColorAt(stop.offset, qtColour(stop.colour));
    return QBrush(gradient);
  };
  QBrush brushes[kSpeciesCapacity];
  for (std::size_t sp = 0; sp < kSpeciesCapacity; ++sp) brushes[sp] = sphereBrush(picture.fill[sp]);
  std::unordered_map<Colour, QBrush> atomBrushes;  // coloured by a quantity: one per colour drawn
  auto brushOf = [&](const Disc& d) -> const QBrush& {
    if (picture.atomFill.empty()) return brushes[d.species];
    const Colour fill = picture.fillOf(d);
    auto found = atomBrushes.find(fill);
    if (found == atomBrushes.end()) found = atomBrushes.emplace(fill, sphereBrush(fill)).first;
    return found->second;
  };
  auto thinPen = [](Colour c) {
    QPen pen(qtColour(c));
    pen.setCosmetic(true);
    pen.setWidth(1);
    return pen;
  };
  forEachInDrawingOrder(
      picture,
      [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
          const Disc& d = picture.discs[i];
          painter.setPen(thinPen(picture.line[static_cast<std::size_t>(d.species)]));
          painter.setBrush(brushOf(d));
          painter.drawEllipse(QPointF(d.x, d.y), d.r, d.r);
        }
      },
      [&](const Picture::Line& line) {
        painter.setBrush(Qt::NoBrush);
        const QLineF segment(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
        if (line.kind == LineKind::HalfBond && line.width > 2.0) {
          // The stick: its outline colour at its width under its shading a unit in.
          for (const auto& [brush, width] : {std::pair{QBrush(qtColour(line.outline)), line.width},
                                             std::pair{stickBrush(line, line.width / 2 - 1.0), line.width - 2.0}}) {
            QPen pen(brush, width);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(segment);
          }
          return;
        }
        painter.setPen(thinPen(line.colour));
        painter.drawLine(segment);
      });
  painter.restore();
  if (picture.legend) {
    PainterSurface surface(painter);
    const MappingMode previous = surface.setMappingMode(MappingMode::HiMetric);
    drawLegend(surface, *picture.legend);
    surface.setMappingMode(previous);
  }
}

// The page in the settings given, hidden atoms left out when asked; work, when given,
// can stop the flat drawing (false) and is told its progress.
bool paintPage(QPainter& painter, const PictureInput& in, const PictureSettings& settings, WorkControl* work) {
  const Picture picture = classicPicture(in, ClassicOutput::PrintPage, settings.leaveOutHidden);
  if (settings.shaded) {
    paintShadedPage(painter, picture);
    return work == nullptr || !work->cancelled();
  }
  PainterSurface surface(painter);
  // Background, atoms and a few lines: the atoms are nearly all of the figures.
  WatchedSurface watched(surface, static_cast<int>(picture.discs.size()) + 16, work ? &work->flag() : nullptr,
                         [work](double done) {
                           if (work) work->setProgress(done);
                         });
  const MappingMode previous = watched.setMappingMode(MappingMode::HiMetric);
  drawPicture(watched, picture);
  watched.setMappingMode(previous);
  return !watched.stopped();
}

PictureOptions clipboardOptions(bool shaded) {
  PictureOptions options;
  options.width = options.height = kClipboardPixels;
  options.dpi = kClipboardDpi;
  options.shaded = shaded;
  return options;
}

}  // namespace

void renderPrintPage(QPainter& painter) { paintPage(painter, pictureInput(scene()), pictureSettings(), nullptr); }

bool renderPrintPage(QPainter& painter, const PictureInput& in, const PictureSettings& settings, WorkControl& work) {
  return paintPage(painter, in, settings, &work);
}

std::string renderSvgBytes(const PictureInput& in, bool shaded) {
  return pictureFileBytes(PictureFileKind::Svg, in, clipboardOptions(shaded)).value_or(std::string());
}

std::string renderPngBytes(const PictureInput& in, bool shaded) {
  return pictureFileBytes(PictureFileKind::Png, in, clipboardOptions(shaded)).value_or(std::string());
}

void paintShadedView(QImage& image, const PictureInput& in, Projection& drawn) {
  drawn.discs.clear();
  drawn.summary = {};
  const std::optional<PictureCanvas> canvas =
      surfaceCanvas(in, SurfaceRect{0, 0, image.width(), image.height()}, 0, -1);
  if (!canvas) return;
  Picture picture;
  // The window's lines light the pixels from their start on, whose centres lie half a
  // unit further: the lines here run through those centres.
  describePicture(in, {canvas->frame, PictureBox{0, 0, image.width(), image.height()}, 0.5}, picture,
                  PixelCulling{DiscPixels::WholeArea, image.width(), image.height()});
  drawn.discs = picture.discs;
  drawn.summary = picture.summary;
  picture.width = image.width();
  picture.height = image.height();
  // Without species the window shows its own colour, as the flat picture leaves it.
  picture.transparent = in.lastSpecies < 0;
  picture.shaded = true;
  PixelImage pixels;
  try {
    pixels = rasterisePicture(picture);
  } catch (const std::bad_alloc&) {  // a paint cannot fail: the window shows no atoms until the next
    drawn.discs.clear();
    return;
  }
  const QImage shown(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * (pixels.alpha ? 4 : 3),
                     pixels.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  QPainter(&image).drawImage(0, 0, shown);
}
