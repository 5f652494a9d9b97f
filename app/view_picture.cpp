#include "app/view_picture.h"

#include <QPainter>
#include <cmath>

#include "app/picture_renderings.h"
#include "app/picture_settings.h"
#include "model/scene_state.h"
#include "platform/painter_surface.h"
#include "render/picture_notice.h"
#include "render/renderer.h"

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

const QImage& ViewPicture::image(QSize logicalSize, qreal devicePixelRatio, QColor windowColour) {
  const QSize pixels(int(std::lround(logicalSize.width() * devicePixelRatio)),
                     int(std::lround(logicalSize.height() * devicePixelRatio)));
  PictureKey key = PictureKey::of(scene());
  const bool current = !stale_ && image_.size() == pixels && image_.devicePixelRatio() == devicePixelRatio &&
                       windowColour_ == windowColour && key_ == key;
  if (current || pixels.isEmpty()) return image_;
  // Rendered at device pixels with a ratio of 1, where the painter surface writes the
  // circles straight into the pixels; the ratio set afterwards shows it 1:1 on screen.
  if (image_.size() != pixels) image_ = QImage(pixels, QImage::Format_RGB32);
  image_.setDevicePixelRatio(1.0);
  // The window colour first; the picture covers it only where species are known.
  image_.fill(windowColour);
  const PictureInput in = pictureInput(scene());
  const SurfaceRect rect{0, 0, pixels.width(), pixels.height()};
  if (pictureSettings().shaded) {
    paintShadedView(image_, in, drawn_);
  } else {
    QPainter painter(&image_);
    PainterSurface surface(painter);
    renderPicture(surface, in, rect, 0, -1, &drawn_);
  }
  const std::optional<PictureFrame> frame = pictureFrame(in, rect, 0, -1);
  notice_ = frame ? pictureNotice(pictureShortfall(in, *frame, drawn_, 0, 0, rect.right, rect.bottom)) : "";
  image_.setDevicePixelRatio(devicePixelRatio);
  windowColour_ = windowColour;
  key_ = std::move(key);
  stale_ = false;
  ++renders_;
  return image_;
}
