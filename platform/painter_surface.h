#pragma once
// The drawing surface over a QPainter: the view (pixels, y down), images, SVG, PDF,
// the printer and the print preview (0.01 mm, y up, through a world transform).

#include <QBrush>
#include <QPen>
#include <QTransform>
#include <unordered_map>
#include <vector>

#include "platform/raster_shapes.h"
#include "render/drawing_surface.h"

class QPainter;

class PainterSurface final : public DrawingSurface {
 public:
  /// Draws with painter, whose current transform is the pixel frame. Antialiasing is
  /// switched off for the classic crisp look (and speed).
  explicit PainterSurface(QPainter& painter);
  /// Restores the painter's transform, pen and brush.
  ~PainterSurface() override;
  PainterSurface(const PainterSurface&) = delete;
  PainterSurface& operator=(const PainterSurface&) = delete;

  SurfaceObject createSolidPen(int width, Colour colour) override;
  SurfaceObject createSolidBrush(Colour colour) override;
  SurfaceObject selectPen(SurfaceObject pen) override;
  SurfaceObject selectBrush(SurfaceObject brush) override;
  void deletePen(SurfaceObject) override {}    // cached until the surface ends
  void deleteBrush(SurfaceObject) override {}  // cached until the surface ends
  void rectangle(int left, int top, int right, int bottom) override;
  void ellipse(int left, int top, int right, int bottom) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  void text(int x, int y, int height, Colour colour, TextAnchor anchor, std::string_view text) override;
  MappingMode setMappingMode(MappingMode mode) override;
  /// Pixel drawing on an image: the rows are shared out in bands among the cores.
  bool drawsEllipseBatches() const override;
  void ellipses(const EllipseFigure* figures, std::size_t count) override;
  /// The image's pixels while the figures go straight into them.
  std::optional<PixelArea> pixelArea() const override;
  void stick(double x0, double y0, double x1, double y1, int width, Colour fill, Colour line) override;

  /// The transform from 0.01 mm (y up) to the painter's device for its resolution.
  static QTransform hiMetricTransform(double dpiX, double dpiY);

 private:
  // Returns the box as a rectangle in the current mapping; GDI boxes exclude their
  // right and bottom edge, so pixel boxes shrink by one.
  QRectF box(int left, int top, int right, int bottom) const;

  // Selection is lazy: the renderer selects the stock objects back after every
  // figure, and handing those to the painter each time would double the paint time.
  void applyPen();
  void applyBrush();
  // True when the figure goes straight into the image's pixels (pixel mapping, thin pen).
  bool drawsDirectly() const;

  QPainter& painter_;
  QTransform pixelTransform_;
  QPen savedPen_;
  QBrush savedBrush_;
  bool savedAntialiasing_ = false;
  MappingMode mode_ = MappingMode::Pixels;
  PixelTarget direct_;  // no bits: everything goes through the painter
  EllipseShapes shapes_;
  std::vector<EllipseShapes> bandShapes_;  // the other bands' caches, one per thread

  // Pens and brushes are shared per colour: the renderer asks for a pair per atom,
  // and a million fresh QPen/QBrush objects would dominate the paint time.
  std::vector<QPen> pens_;
  std::vector<QBrush> brushes_;
  std::vector<std::uint32_t> penArgb_, brushArgb_;  // the same colours as image pixels
  std::vector<bool> penThin_;
  std::unordered_map<std::uint64_t, SurfaceObject> penCache_;
  std::unordered_map<Colour, SurfaceObject> brushCache_;
  SurfaceObject currentPen_ = 0;
  SurfaceObject currentBrush_ = 0;
  SurfaceObject painterPen_ = 0;  // what the painter holds now
  SurfaceObject painterBrush_ = 0;
  SurfaceObject lastPen_ = 0;  // fast path: same colour as the previous request
  std::uint64_t lastPenKey_ = ~0ull;
  SurfaceObject lastBrush_ = 0;
  Colour lastBrushColour_ = 0xFFFFFFFFu;
  QPointF position_;
};
