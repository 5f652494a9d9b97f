#include "app/picture_renderings.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <new>

#include "app/background_work.h"
#include "app/picture_settings.h"
#include "model/scene_state.h"
#include "platform/painter_surface.h"
#include "render/disc_raster.h"
#include "render/hidden_atoms.h"
#include "render/picture_files.h"
#include "render/renderer.h"
#include "render/sphere_shading.h"
#include "render/watched_surface.h"

namespace {

constexpr SurfaceRect kPageRect{0, 0, 21000, 21000};
constexpr int kPageMargin = 2540;
// 254 dots per inch: one pixel per 0.1 mm, so the 70 mm square is 700 pixels.
constexpr int kClipboardDpi = 254;
constexpr int kClipboardPixels = 700;

QColor qtColour(Colour c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The page with shaded spheres: the renderer's frame and order, each disc filled with its
// species' gradient and outlined with the thinnest pen, as the flat page outlines them.
void paintShadedPage(QPainter& painter, const PictureInput& in) {
  const std::optional<PictureFrame> frame = pictureFrame(in, kPageRect, kPageMargin, +1);
  if (!frame) return;
  painter.save();
  const QPaintDevice* device = painter.device();
  painter.setWorldTransform(PainterSurface::hiMetricTransform(device ? device->logicalDpiX() : 96.0,
                                                              device ? device->logicalDpiY() : 96.0) *
                            painter.worldTransform());
  painter.setRenderHint(QPainter::Antialiasing, true);
  const double m = kPageMargin, side = kPageRect.right;
  if (in.lastSpecies >= 0)
    painter.fillRect(QRectF(QPointF(m, -(side - m)), QPointF(side - m, -m)), qtColour(rgbColour(in.backR, in.backG, in.backB)));
  // The gradient spans each disc's box; y grows upward here, so the light's focus lies
  // toward the box's larger y.
  QBrush brushes[kSpeciesCapacity];
  for (int sp = 0; sp < kSpeciesCapacity; ++sp) {
    const SpeciesStyle& st = in.styles[static_cast<std::size_t>(sp)];
    QRadialGradient gradient(QPointF(0.5, 0.5), 0.5, QPointF(0.5 + 0.5 * kSphereFocus, 0.5 - 0.5 * kSphereFocus));
    gradient.setCoordinateMode(QGradient::ObjectMode);
    for (const GradientStop& stop : sphereStops(rgbColour(st.fillR, st.fillG, st.fillB)))
      gradient.setColorAt(stop.offset, qtColour(stop.colour));
    brushes[sp] = QBrush(gradient);
  }
  auto thinPen = [](Colour c) {
    QPen pen(qtColour(c));
    pen.setCosmetic(true);
    pen.setWidth(1);
    return pen;
  };
  Projection projection;
  projectPicture(in, *frame, projection);
  for (const Disc& d : projection.discs) {
    const SpeciesStyle& st = in.styles[static_cast<std::size_t>(d.species)];
    painter.setPen(thinPen(rgbColour(st.lineR, st.lineG, st.lineB)));
    painter.setBrush(brushes[d.species]);
    painter.drawEllipse(QPointF(d.x, d.y), d.r, d.r);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(thinPen(rgbColour(in.cellR, in.cellG, in.cellB)));
  for (const PictureLine& line : cellLines(in, *frame))
    painter.drawLine(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
  if (in.showAxes != 0 && projection.summary.anyAtom) {
    const Colour axes[3] = {rgbColour(255, 0, 0), rgbColour(0, 255, 0), rgbColour(0, 0, 255)};
    for (int c = 0; c < 3; ++c) {
      painter.setPen(thinPen(axes[c]));
      painter.drawLine(QPointF(frame->cx, frame->cy),
                       QPointF(projection.summary.axisEnd[c].x, projection.summary.axisEnd[c].y));
    }
  }
  painter.restore();
}

// The page of exactly in, flat or shaded; work, when given, can stop the flat drawing
// (false) and is told its progress.
bool paintInput(QPainter& painter, const PictureInput& in, const PictureSettings& settings, WorkControl* work) {
  if (settings.shaded) {
    paintShadedPage(painter, in);
    return work == nullptr || !work->cancelled();
  }
  PainterSurface surface(painter);
  // Background, atoms and a few lines: the atoms are nearly all of the figures.
  WatchedSurface watched(surface, in.drawCount + 16, work ? &work->flag() : nullptr, [work](double done) {
    if (work) work->setProgress(done);
  });
  const MappingMode previous = watched.setMappingMode(MappingMode::HiMetric);
  renderPicture(watched, in, kPageRect, kPageMargin, +1);
  watched.setMappingMode(previous);
  return !watched.stopped();
}

// The page in the settings given, hidden atoms left out when asked.
bool paintPage(QPainter& painter, const PictureInput& in, const PictureSettings& settings, WorkControl* work) {
  if (!settings.leaveOutHidden) return paintInput(painter, in, settings, work);
  const InputWithoutHidden without(in, ClassicOutput::PrintPage);
  return paintInput(painter, without.input(), settings, work);
}

PictureOptions clipboardOptions(bool shaded) {
  PictureOptions options;
  options.width = options.height = kClipboardPixels;
  options.dpi = kClipboardDpi;
  options.shaded = shaded;
  return options;
}

}  // namespace

void renderPrintPage(QPainter& painter) {
  paintPage(painter, pictureInput(scene()), pictureSettings(), nullptr);
}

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
  const std::optional<PictureFrame> frame = pictureFrame(in, SurfaceRect{0, 0, image.width(), image.height()}, 0, -1);
  drawn.discs.clear();
  drawn.summary = {};
  if (!frame) return;
  projectPicture(in, *frame, drawn);
  PictureOptions options;
  options.width = image.width();
  options.height = image.height();
  // Without species the window shows its own colour, as the flat picture leaves it.
  options.transparent = in.lastSpecies < 0;
  options.shaded = true;
  Projection copy = drawn;
  PixelImage pixels;
  try {
    pixels = rasterisePicture(makePicture(in, *frame, std::move(copy), options));
  } catch (const std::bad_alloc&) {  // a paint cannot fail: the window shows no atoms until the next
    drawn.discs.clear();
    return;
  }
  const QImage picture(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * (pixels.alpha ? 4 : 3),
                       pixels.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  QPainter(&image).drawImage(0, 0, picture);
}
