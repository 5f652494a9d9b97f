#pragma once
// A drawing surface that passes every call on to another while the work drawing on it
// is not cancelled, and tells how far the drawing is: long prints stop on Cancel and
// show their progress.

#include <functional>

#include "render/drawing_surface.h"

class CancelFlag;

class WatchedSurface final : public DrawingSurface {
 public:
  /// figures: how many figures the picture will have (for the share done); progress is
  /// told the share now and then; flag, when cancelled, stops the drawing.
  WatchedSurface(DrawingSurface& target, long long figures, const CancelFlag* flag,
                 std::function<void(double)> progress);

  /// True when drawing stopped because the work was cancelled.
  bool stopped() const { return stopped_; }

  SurfaceObject createSolidPen(int width, Colour colour) override { return target_.createSolidPen(width, colour); }
  SurfaceObject createSolidBrush(Colour colour) override { return target_.createSolidBrush(colour); }
  SurfaceObject selectPen(SurfaceObject pen) override { return target_.selectPen(pen); }
  SurfaceObject selectBrush(SurfaceObject brush) override { return target_.selectBrush(brush); }
  void deletePen(SurfaceObject pen) override { target_.deletePen(pen); }
  void deleteBrush(SurfaceObject brush) override { target_.deleteBrush(brush); }
  void rectangle(int left, int top, int right, int bottom) override;
  void ellipse(int left, int top, int right, int bottom) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  void text(int x, int y, int height, Colour colour, TextAnchor anchor, std::string_view text) override {
    if (!stopped_) target_.text(x, y, height, colour, anchor, text);
  }
  MappingMode setMappingMode(MappingMode mode) override { return target_.setMappingMode(mode); }

 private:
  // Counts a figure; false once the drawing is to stop.
  bool proceed();

  DrawingSurface& target_;
  long long figures_;
  const CancelFlag* flag_;
  std::function<void(double)> progress_;
  long long drawn_ = 0;
  bool stopped_ = false;
};
