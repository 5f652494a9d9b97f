#pragma once
// A drawing surface that records every call, for tests of the renderer and its callers.

#include <string>
#include <vector>

#include "render/drawing_surface.h"

class RecordingSurface : public DrawingSurface {
 public:
  /// One recorded call: its name and its int arguments (colours as values, handles as numbers).
  struct Call {
    std::string op;
    std::vector<long long> args;
    bool operator==(const Call&) const = default;
  };

  SurfaceObject createSolidPen(int width, Colour colour) override;
  SurfaceObject createSolidBrush(Colour colour) override;
  SurfaceObject selectPen(SurfaceObject pen) override;
  SurfaceObject selectBrush(SurfaceObject brush) override;
  void deletePen(SurfaceObject pen) override;
  void deleteBrush(SurfaceObject brush) override;
  void rectangle(int left, int top, int right, int bottom) override;
  void ellipse(int left, int top, int right, int bottom) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  /// Recorded as "text:" and the text, with x, y, height, colour and the anchor (0 start, 1 end).
  void text(int x, int y, int height, Colour colour, TextAnchor anchor, std::string_view text) override;
  MappingMode setMappingMode(MappingMode mode) override;

  /// Every call so far, in order.
  const std::vector<Call>& calls() const { return calls_; }
  /// The recorded calls as text, one "op a b c" line per call.
  std::string text() const;

  /// Makes pen or brush creation fail (returns 0), to test the skipping of figures.
  bool failPens = false;
  bool failBrushes = false;

 private:
  std::vector<Call> calls_;
  SurfaceObject nextHandle_ = 100;
  SurfaceObject pen_ = 1;    // the surface's initial pen
  SurfaceObject brush_ = 2;  // the surface's initial brush
  MappingMode mode_ = MappingMode::Pixels;
};
