// The exact picture of a large scene is drawn off the window's thread: the picture that
// arrives is the one the window draws at once, and a picture superseded before it was
// done never shows.

#include <QTest>
#include <semaphore>
#include <string>

#include "app/view_picture.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "model/geometry.h"
#include "model/scene_bonds.h"
#include "resources/command_ids.h"

namespace {

// A block of 6 x 6 x 6 atoms of two species in a cell.
std::string blockInACell() {
  std::string text = "216\nLattice=\"12 0 0 0 12 0 0 0 12\" Properties=species:S:1:pos:R:3\n";
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k)
        text += std::string((i + j + k) % 2 ? "Si " : "O ") + std::to_string(i * 2) + " " + std::to_string(j * 2) +
                " " + std::to_string(k * 2) + "\n";
  return text;
}

class BackgroundPicture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    defaultOffThreadAtoms = ViewPicture::offThreadAtoms;
    ViewPicture::offThreadAtoms = 1;  // every scene counts as large
    view = app->mainFrame()->view();
    openData("block.xyz", blockInACell());
    ASSERT_EQ(scene().lastAtom, 215);
    paintAndWait();
  }
  void TearDown() override {
    view->picture().setBeforeDrawing({});
    ViewPicture::offThreadAtoms = defaultOffThreadAtoms;
    AppFixture::TearDown();
  }
  // Paints the view, then waits for the picture the drawing thread draws.
  void paintAndWait() {
    view->grab();
    QTRY_VERIFY_WITH_TIMEOUT(!view->picture().drawing(), 20'000);
  }
  // The picture of the scene as the window draws it at once.
  QImage drawnAtOnce() {
    ViewPicture picture;
    return picture.image(view->size(), view->devicePixelRatioF(), view->palette().window().color());
  }
  int defaultOffThreadAtoms = 0;
  CZeltoView* view = nullptr;
};

TEST_F(BackgroundPicture, ThePictureThatArrivesIsTheOneDrawnAtOnce) {
  struct Case {
    const char* name;
    int command;  // sent after the change (0: a redraw)
    void (*change)();
  };
  const Case cases[] = {
      {"as opened", 0, [] {}},
      {"turned", 0,
       [] {
         scene().theta += 35;
         scene().phi -= 20;
         updateGeometry();
       }},
      {"shaded spheres", cmd::ID_OPTION_SHADING_SPHERES, [] {}},
      {"cell and bonds", cmd::ID_VIEW_SHOW_CELL, [] { showBonds(scene(), true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = view->picture().renders();
    c.change();
    send(c.command != 0 ? c.command : cmd::ID_REDRAW);
    view->grab();
    EXPECT_TRUE(view->picture().drawing());
    paintAndWait();
    EXPECT_EQ(view->picture().renders(), before + 1);
    EXPECT_FALSE(view->picture().reduced());
    EXPECT_EQ(view->picture().image(), drawnAtOnce());
    ViewPicture atOnce;
    atOnce.image(view->size(), view->devicePixelRatioF(), view->palette().window().color());
    EXPECT_EQ(view->picture().drawn().discs.size(), atOnce.drawn().discs.size());
    EXPECT_EQ(view->picture().notice(), atOnce.notice());
  }
}

TEST_F(BackgroundPicture, ASupersededPictureNeverShows) {
  const QImage first = view->picture().image();
  std::counting_semaphore<4> entered(0), go(0);
  view->picture().setBeforeDrawing([&] {
    entered.release();
    go.acquire();
  });
  const int before = view->picture().renders();
  scene().theta += 40;
  updateGeometry();
  send(cmd::ID_REDRAW);
  view->grab();
  const QImage superseded = drawnAtOnce();
  entered.acquire();  // the drawing thread has it
  scene().theta += 40;
  updateGeometry();
  send(cmd::ID_REDRAW);
  view->grab();  // asks for another before the first is done
  EXPECT_EQ(view->picture().image(), first) << "the last picture meanwhile";
  go.release(2);
  paintAndWait();
  const QImage shown = view->picture().image();
  ASSERT_NE(superseded, drawnAtOnce()) << "the test needs two different pictures";
  EXPECT_EQ(view->picture().renders(), before + 1) << "only the newer picture came in";
  EXPECT_EQ(shown, drawnAtOnce());
  entered.acquire();  // the newer one's
  // Under way again, when the scene is drawn at once after all (it became small): what
  // was under way never shows.
  scene().theta += 40;
  updateGeometry();
  send(cmd::ID_REDRAW);
  view->grab();
  entered.acquire();
  ViewPicture::offThreadAtoms = 1'000;
  view->grab();
  EXPECT_FALSE(view->picture().drawing());
  const int drawnHere = view->picture().renders();
  go.release();
  QTest::qWait(300);
  EXPECT_EQ(view->picture().renders(), drawnHere);
  EXPECT_EQ(view->picture().image(), drawnAtOnce());
}

}  // namespace
