#pragma once
// A drawing surface that encodes an enhanced metafile in memory with libUEMF.
// Pens and brushes of the same colour are created once and reused, and objects are
// selected only when a figure needs them, which keeps a picture of a million atoms
// small; the picture is the same as with one pen and brush per figure.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/drawing_surface.h"
#include "render/renderer.h"

class EmfSurface : public DrawingSurface {
 public:
  /// Starts a metafile whose header has the frame (in 0.01 mm) and the description
  /// (UTF-16, with its NULs); the screen serves as reference device.
  EmfSurface(SurfaceRect frame, const std::u16string& description);
  ~EmfSurface() override;
  EmfSurface(const EmfSurface&) = delete;
  EmfSurface& operator=(const EmfSurface&) = delete;

  /// False once any record could not be made (out of memory).
  bool ok() const { return !failed_; }
  /// Ends the metafile and returns its bytes (valid while the surface lives);
  /// nothing when any step failed.
  std::optional<std::string_view> finish();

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
  /// Arial (any sans-serif where it is missing) of the height, transparent behind.
  void text(int x, int y, int height, Colour colour, TextAnchor anchor, std::string_view text) override;
  MappingMode setMappingMode(MappingMode mode) override;

 private:
  struct Tracks;
  bool append(char* record);
  void selectWanted(bool brushToo);

  std::unique_ptr<Tracks> tracks_;
  bool failed_ = false;
  bool finished_ = false;
  MappingMode mode_ = MappingMode::Pixels;
  // What the renderer asked for, and what the metafile has selected so far.
  SurfaceObject wantedPen_, wantedBrush_, selectedPen_, selectedBrush_;
  std::unordered_map<std::uint64_t, SurfaceObject> pens_, brushes_;
};
