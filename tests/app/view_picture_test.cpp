// The view's kept picture: rendered again only for a changed scene or size, and drawn
// at device pixels.

#include <QPainter>

#include "app/view_picture.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "model/geometry.h"
#include "resources/command_ids.h"
#include "tests/support/scene_atoms.h"

namespace {

using ViewPictureTest = AppFixture;

TEST_F(ViewPictureTest, ExposesRepaintFromTheKeptPicture) {
  openData("four.xyz", kFourAtoms);
  CZeltoView* view = app->mainFrame()->view();
  view->grab();
  const int first = view->picture().renders();
  view->grab();
  view->grab();
  EXPECT_EQ(view->picture().renders(), first) << "exposes of an unchanged scene";
  send(cmd::ID_REDRAW);
  view->grab();
  EXPECT_EQ(view->picture().renders(), first + 1) << "a redraw";
  scene().backR = 10;  // changed without a redraw request
  view->grab();
  EXPECT_EQ(view->picture().renders(), first + 2) << "a changed scene";
  view->resize(view->width() - 10, view->height());
  view->grab();
  EXPECT_EQ(view->picture().renders(), first + 3) << "a new size";
  EXPECT_EQ(view->grab().toImage().pixelColor(1, 1), QColor(10, 255, 255));
}

// New atoms in the buffers the old ones had (a freed block comes back): the scene
// changed, so the picture is rendered again although every address is the same.
TEST_F(ViewPictureTest, NewAtomsInTheOldBuffersRenderAgain) {
  openData("four.xyz", kFourAtoms);
  CZeltoView* view = app->mainFrame()->view();
  view->grab();
  const int first = view->picture().renders();
  SceneState& s = scene();
  const double* before = commitIntoTheSameBuffers(s, 0.25);
  ASSERT_EQ(s.atomX.data(), before) << "the test needs the buffer to come back";
  view->grab();
  EXPECT_EQ(view->picture().renders(), first + 1);
}

// The left end of the middle row's outline and its thickness, in pixels.
struct Outline {
  int left = -1, thickness = 0, right = -1;
};
Outline middleRowOutline(const QImage& image) {
  Outline o;
  const int y = image.height() / 2;
  for (int x = 0; x < image.width(); ++x) {
    if (image.pixel(x, y) != qRgb(0, 0, 0)) continue;
    if (o.left < 0) o.left = x;
    if (x == o.left + o.thickness) ++o.thickness;
    o.right = x;
  }
  return o;
}

TEST(ViewPicture, DrawsAtDevicePixels) {
  testApplication();
  resetScene();
  // One atom at the centre seen straight on (P = 1), one far outside the picture.
  setAtoms({{0, 0, 0}, {1000, 0, 0}});
  SceneState& s = scene();
  s.lastSpecies = 0;
  s.radiusFactor[0] = 1.0;
  s.fillR[0] = s.fillG[0] = s.fillB[0] = 255;
  s.backR = s.backG = s.backB = 200;
  s.topOrientation = 3;
  s.phi = 0;
  s.theta = -90;
  s.zoom = 100;
  s.eyeDistance = 100;
  s.screenEdge = 10;
  s.atomRadius = 2;
  updateGeometry();

  ViewPicture picture;
  const QImage plain = picture.image(QSize(100, 100), 1.0, Qt::gray).copy();
  const QImage& sharp = picture.image(QSize(100, 100), 2.0, Qt::gray);
  EXPECT_EQ(sharp.size(), QSize(200, 200));
  EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
  const Outline o1 = middleRowOutline(plain), o2 = middleRowOutline(sharp);
  // The circle of radius 20 logical pixels, twice as many device pixels across, with an
  // outline one device pixel thin (a scaled-up picture would show it two pixels thick).
  EXPECT_NEAR(o1.right - o1.left, 40, 2);
  EXPECT_NEAR(o2.right - o2.left, 80, 2);
  EXPECT_EQ(o2.thickness, 1);
  EXPECT_EQ(picture.renders(), 2);
  resetScene();
}

}  // namespace

namespace {

TEST_F(ViewPictureTest, HiddenSpeciesLeaveThePicture) {
  openData("four.xyz", kFourAtoms);
  CZeltoView* view = app->mainFrame()->view();
  view->grab();
  EXPECT_EQ(view->picture().drawn().discs.size(), 4u);
  scene().hiddenSpeciesNames = {"O"};
  view->grab();
  EXPECT_EQ(view->picture().drawn().discs.size(), 2u);
  for (const Disc& d : view->picture().drawn().discs) EXPECT_EQ(scene().speciesName[d.species], std::string("Si"));
  // Closing the data file forgets them with the species.
  send(cmd::ID_FILE_CLOSE);
  EXPECT_TRUE(scene().hiddenSpeciesNames.empty());
}

}  // namespace
