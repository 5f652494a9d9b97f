#include "app/picture_renderings.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "model/scene_state.h"
#include "app/background_work.h"
#include "app/watched_surface.h"
#include "platform/painter_surface.h"
#include "render/renderer.h"

namespace {

constexpr int kPageSquare = 21000;
constexpr int kPageMargin = 2540;
constexpr int kExportSquare = 7000;
// 254 dots per inch: one pixel per 0.1 mm, so the 70 mm square is 700 pixels.
constexpr int kExportDpi = 254;
constexpr int kExportPixels = kExportSquare * kExportDpi / 2540;

void renderHiMetric(QPainter& painter, const PictureInput& in, SurfaceRect rect, int margin) {
  PainterSurface surface(painter);
  const MappingMode previous = surface.setMappingMode(MappingMode::HiMetric);
  renderPicture(surface, in, rect, margin, +1);
  surface.setMappingMode(previous);
}

std::string toString(const QByteArray& bytes) { return std::string(bytes.constData(), std::size_t(bytes.size())); }

}  // namespace

void renderPrintPage(QPainter& painter) {
  renderHiMetric(painter, pictureInput(scene()), SurfaceRect{0, 0, kPageSquare, kPageSquare}, kPageMargin);
}

bool renderPrintPage(QPainter& painter, const PictureInput& in, WorkControl& work) {
  PainterSurface surface(painter);
  // Background, atoms and a few lines: the atoms are nearly all of the figures.
  WatchedSurface watched(surface, in.drawCount + 16, &work.flag(), [&work](double done) { work.setProgress(done); });
  const MappingMode previous = watched.setMappingMode(MappingMode::HiMetric);
  renderPicture(watched, in, SurfaceRect{0, 0, kPageSquare, kPageSquare}, kPageMargin, +1);
  watched.setMappingMode(previous);
  return !watched.stopped();
}

void renderExportSquare(QPainter& painter, const PictureInput& in) {
  renderHiMetric(painter, in, SurfaceRect{0, 0, kExportSquare, kExportSquare}, 0);
}

std::string renderSvgBytes(const PictureInput& in) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(kExportDpi);
  generator.setSize(QSize(kExportPixels, kExportPixels));
  generator.setViewBox(QRect(0, 0, kExportPixels, kExportPixels));
  generator.setTitle(QStringLiteral("Zeltoscope"));
  {
    QPainter painter(&generator);
    if (!painter.isActive()) return {};
    renderExportSquare(painter, in);
  }
  return toString(bytes);
}

std::string renderPngBytes(const PictureInput& in) {
  QImage image(kExportPixels, kExportPixels, QImage::Format_RGB32);
  const int dotsPerMetre = int(kExportDpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  {
    // Drawn in pixels, where the painter surface writes the circles straight into the
    // image: through the 0.01 mm mapping a million atoms took seconds.
    QPainter painter(&image);
    PainterSurface surface(painter);
    renderPicture(surface, in, SurfaceRect{0, 0, kExportPixels, kExportPixels}, 0, -1);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return toString(bytes);
}
