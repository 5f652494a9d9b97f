#pragma once
// The picture the view shows, kept between paints: rendered again only when the scene
// or the view's size changed, at the screen's device pixels.

#include <QColor>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "render/projection.h"
#include "render/renderer.h"

struct SceneState;

/// Everything of the scene the picture depends on besides the atom positions, which
/// change only through commands that ask for a redraw.
struct PictureKey {
  int lastAtom = -1, lastSpecies = -1;
  int topOrientation = 0, phi = 0, theta = 0, zoom = 0;
  double eyeDistance = 0.0, atomRadius = 0.0, centerX = 0.0, centerY = 0.0, centerZ = 0.0, screenEdge = 0.0;
  int backR = 0, backG = 0, backB = 0, showAxes = 0;
  int showCell = 0, cellR = 0, cellG = 0, cellB = 0;
  std::vector<double> cell;  ///< edges and origin, empty without a cell
  std::vector<std::string> hiddenSpecies;
  std::vector<double> radiusFactor;
  std::vector<int> colours;
  std::uint64_t generation = 0;  // which atoms (SceneState::generation)
  bool shaded = false;
  bool showBonds = false;
  double bondRadius = 0.0;
  std::uint64_t bondsGeneration = 0;  // which atoms the bonds were found for
  std::size_t bondCount = 0;
  // The atoms' colours by a quantity (none: the species'); held, so that its address
  // cannot be reused by other colours while the key lives.
  std::shared_ptr<const AtomColouring> colouring;

  static PictureKey of(const SceneState& s);
  bool operator==(const PictureKey&) const = default;
};

class PictureDrawer;
struct DrawnPicture;

class ViewPicture {
 public:
  ViewPicture();
  ~ViewPicture();
  ViewPicture(const ViewPicture&) = delete;
  ViewPicture& operator=(const ViewPicture&) = delete;

  /// From now on the exact picture of a scene of at least offThreadAtoms atoms is drawn
  /// off the window's thread: image() gives the last picture meanwhile, and arrived is
  /// called on the window's thread once the new one is in (the view repaints). Without
  /// it, image() always draws at once.
  void drawOffThread(std::function<void()> arrived);
  /// Scenes of this many atoms and more are drawn off the window's thread (tests lower it).
  static inline int offThreadAtoms = 100'000;
  /// True when the exact picture of s is drawn off the window's thread.
  bool drawsOffThread(const SceneState& s) const;
  /// True while a picture is being drawn off the window's thread.
  bool drawing() const;
  /// Tests: the drawing thread calls it as it takes a picture to draw.
  void setBeforeDrawing(std::function<void()> hook);

  /// The picture for a view of logicalSize on a screen of devicePixelRatio, behind
  /// which the window colour shows where the picture draws nothing. While the geometry
  /// is held (a drag of a large scene), a reduced picture: only the atoms that showed in
  /// the last exact picture of the same atoms, sorted anew; the exact picture again
  /// once it is released.
  const QImage& image(QSize logicalSize, qreal devicePixelRatio, QColor windowColour);
  /// The picture shown is a reduced one.
  bool reduced() const { return reduced_; }
  /// The next image() renders again (the scene changed).
  void invalidate() { stale_ = true; }
  /// How often the picture was rendered.
  int renders() const { return renders_; }
  /// What the last picture was drawn of.
  const PictureKey& key() const { return key_; }
  /// The last picture (null before the first).
  const QImage& image() const { return image_; }
  /// What the last picture left out of the atoms ("" when it shows them).
  const std::string& notice() const { return notice_; }
  /// The discs of the last picture, far to near, in device pixels.
  const Projection& drawn() const { return drawn_; }

 private:
  // The atoms that show in at least one pixel of the last exact picture, with their
  // places and bonds, found when a reduced picture is first asked for.
  struct ShownAtoms {
    std::uint64_t generation = 0;
    std::vector<int> atoms;  // ascending
    std::vector<double> x, y, z, depth;
    std::vector<int> order;
    std::vector<Bond> bonds;  // those with an end among the atoms
    DepthSortScratch scratch;
  };
  bool findShownAtoms();
  void renderReduced(const PictureInput& full);
  // Draws in into the image, shaded or flat as the settings say, noting the discs drawn.
  void drawIntoImage(const PictureInput& in);
  // What a picture is asked for: the scene's values, the size and the window colour.
  struct Wanted {
    PictureKey key;
    QSize pixels;
    qreal devicePixelRatio = 1.0;
    QColor windowColour;
    bool operator==(const Wanted&) const = default;
  };
  // Asks the drawing thread for the exact picture wanted.
  void requestExact(const Wanted& wanted);
  // Takes in a picture the drawing thread drew.
  void takeDrawn(DrawnPicture& drawn);

  QImage image_;
  bool reduced_ = false;
  bool exactDrawn_ = false;  // drawn_ holds the discs of an exact picture
  ShownAtoms shown_;
  bool stale_ = true;
  QColor windowColour_;
  PictureKey key_;
  Projection drawn_;
  std::string notice_;
  int renders_ = 0;
  std::unique_ptr<PictureDrawer> drawer_;  // none: every picture drawn at once
  std::function<void()> arrived_;
  std::optional<Wanted> inFlight_;  // the picture the drawing thread draws
};
