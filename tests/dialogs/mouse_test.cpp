// Turning with a left-button drag and zooming with the wheel, through the view dialog.

#include "app/mouse.h"
#include "dialog_fixture.h"
#include "model/number_text.h"

namespace {

TEST(DragStepTest, Examples) {
  struct Case {
    const char* what;
    int lastX, lastY, x, y, w, h, phi, flags;
    int dTheta, dPhi;
  };
  const Case cases[] = {
      {"horizontal at mid-height: a = 0", 110, 200, 100, 200, 400, 400, 0, MK_LBUTTON, 0, 0},
      {"10 px left at the bottom edge", 110, 400, 100, 400, 400, 400, 0, MK_LBUTTON, 1, 0},
      {"10 px right at the bottom edge", 100, 400, 110, 400, 400, 400, 0, MK_LBUTTON, -1, 0},
      {"10 px up along the middle", 200, 210, 200, 200, 400, 400, 0, MK_LBUTTON, 0, 0},
      {"12 px up along the middle", 200, 212, 200, 200, 400, 400, 0, MK_LBUTTON, 0, 1},
      {"12 px down along the middle", 200, 200, 200, 212, 400, 400, 0, MK_LBUTTON, 0, -1},
      {"Shift doubles", 200, 210, 200, 200, 400, 400, 0, MK_LBUTTON | MK_SHIFT, 0, 1},
      {"Control quadruples", 200, 210, 200, 200, 400, 400, 0, MK_LBUTTON | MK_CONTROL, 0, 3},
      {"Control and Shift", 200, 210, 200, 200, 400, 400, 0, MK_LBUTTON | MK_CONTROL | MK_SHIFT, 0, 7},
      // Vertical drag at the right edge: b = sin(90 deg) cos(phi) turns theta too.
      {"up at the right edge", 400, 210, 400, 200, 400, 400, 0, MK_LBUTTON | MK_CONTROL, -7, 3},
      {"phi 90 kills b", 400, 210, 400, 200, 400, 400, 90, MK_LBUTTON | MK_CONTROL, 0, 3},
      {"zero-sized client turns nothing", 110, 400, 100, 400, 0, 0, 0, MK_LBUTTON, 0, 0},
      {"huge jump stays an int", -2000000000, 1, 2000000000, 1, 1, 1, 0, MK_LBUTTON | MK_CONTROL, INT_MIN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DragStep step = dragStep(c.lastX, c.lastY, c.x, c.y, c.w, c.h, c.phi, c.flags);
    EXPECT_EQ(step.dTheta, c.dTheta);
    EXPECT_EQ(step.dPhi, c.dPhi);
  }
}

TEST(DragStepTest, ThetaWrapsPhiClampsZoomSteps) {
  const std::pair<long long, int> wraps[] = {{-181, 179},  {-540, -180}, {181, -179}, {540, 180},           {180, 180},
                                             {-180, -180}, {0, 0},       {359, -1},   {-3000000000LL, -120}};
  for (auto [in, out] : wraps) {
    SCOPED_TRACE(in);
    EXPECT_EQ(wrapTheta(in), out);
  }
  EXPECT_EQ(clampPhi(-1), 0);
  EXPECT_EQ(clampPhi(181), 180);
  EXPECT_EQ(clampPhi(90), 90);
  const struct {
    int zoom, distance, result;
  } wheels[] = {{50, 120, 54}, {98, 120, 100}, {12, -120, 10},      {50, 29, 50},
                {50, -59, 49}, {500, 0, 100},  {INT_MAX, 120, 100}, {INT_MIN, -120, 10}};
  for (const auto& w : wheels) {
    SCOPED_TRACE(testing::Message() << w.zoom << " + " << w.distance);
    EXPECT_EQ(wheelZoom(w.zoom, w.distance), w.result);
  }
}

class MouseTest : public DialogFixture {
 protected:
  static constexpr int W = 400, H = 400;
  void move(int flags, int x, int y) { onViewMouseMove(flags, x, y, W, H); }
};

TEST_F(MouseTest, DragOpensTheDialogThenTurnsThroughIt) {
  SceneState& s = scene();
  s.phi = 0;
  s.theta = 179;
  s.eyeDistance = 2.0 / 3.0;
  move(MK_LBUTTON, 110, 400);  // opens the dialog, turns nothing
  EXPECT_EQ(s.viewDlgOpen, 1);
  EXPECT_EQ(commands, std::vector<int>{cmd::ID_OPTION_VIEW_PARAMS});
  EXPECT_EQ(platform.activations, 1);  // the main window takes the activation back
  EXPECT_EQ(s.lastMouseX, 0);
  move(MK_LBUTTON, 110, 400);  // stores the anchor
  EXPECT_EQ(s.lastMouseX, 110);
  EXPECT_EQ(s.lastMouseY, 400);
  EXPECT_EQ(redraws, 0);

  move(MK_LBUTTON, 100, 400);  // dTheta = +1: 179 -> 180
  EXPECT_EQ(s.theta, 180);
  EXPECT_EQ(s.lastMouseX, 100);
  EXPECT_EQ(redraws, 1);  // refreshed, then applied: the doubles went through their text
  EXPECT_EQ(text(viewParamDlg(), 1025), "180");
  EXPECT_EQ(s.eyeDistance, readNumberText("0.667"));
  move(MK_LBUTTON, 90, 400);  // wraps to -179
  EXPECT_EQ(s.theta, -179);

  move(MK_LBUTTON, 89, 400);  // 0.18 of a degree: nothing, the anchor stays
  EXPECT_EQ(s.lastMouseX, 90);
  EXPECT_EQ(redraws, 2);

  move(0, 50, 50);  // button up: the anchor is cleared
  EXPECT_EQ(s.lastMouseX, 0);
  EXPECT_EQ(s.lastMouseY, 0);
  move(MK_RBUTTON, 50, 50);  // right button closes the dialog
  EXPECT_EQ(s.viewDlgOpen, 0);
  move(MK_RBUTTON, 50, 50);  // and with it closed does nothing
  EXPECT_EQ(s.viewDlgOpen, 0);
  EXPECT_EQ(commands.back(), cmd::ID_OPTION_VIEW_PARAMS);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), cmd::ID_OPTION_VIEW_PARAMS), 2);
}

TEST_F(MouseTest, PhiStaysInsideAndEdgesCountAsNoAnchor) {
  SceneState& s = scene();
  move(MK_LBUTTON, 200, 200);  // opens
  move(MK_LBUTTON, 200, 0);    // y = 0 is stored, but counts as no anchor
  EXPECT_EQ(s.lastMouseY, 0);
  move(MK_LBUTTON, 200, 399);  // only stored
  EXPECT_EQ(s.lastMouseY, 399);
  EXPECT_EQ(s.phi, 75);
  for (int y = 349; y > 0; y -= 50) move(MK_LBUTTON | MK_CONTROL, 200, y);  // upwards: phi grows
  EXPECT_EQ(s.phi, 180);
  for (int sweep = 0; sweep < 2; ++sweep) {  // downwards twice: phi falls to 0
    move(0, 200, 1);                         // button up: no anchor
    for (int y = 1; y < 400; y += 50) move(MK_LBUTTON | MK_CONTROL, 200, y);
  }
  EXPECT_EQ(s.phi, 0);
  EXPECT_EQ(viewParamDlg().window()->controlAs<QSlider>(1037)->value(), 0);
  EXPECT_EQ(text(viewParamDlg(), 1024), "0");
}

TEST_F(MouseTest, WheelZoomsWithTheDialogOpenAndOpensItOtherwise) {
  SceneState& s = scene();
  onViewWheel(120);  // opens, zoom unchanged
  EXPECT_EQ(s.viewDlgOpen, 1);
  EXPECT_EQ(platform.activations, 1);
  EXPECT_EQ(s.zoom, 50);
  onViewWheel(120);
  EXPECT_EQ(s.zoom, 54);
  EXPECT_EQ(text(viewParamDlg(), 1028), "54");
  EXPECT_EQ(redraws, 1);
  s.zoom = 98;
  onViewWheel(120);
  EXPECT_EQ(s.zoom, 100);
  s.zoom = 12;
  onViewWheel(-120);
  EXPECT_EQ(s.zoom, 10);
  onViewWheel(-10);  // no change, still refreshed and applied
  EXPECT_EQ(s.zoom, 10);
  EXPECT_EQ(redraws, 4);
}

TEST_F(MouseTest, WithoutAtomsTheMouseChangesNothing) {
  SceneState& s = scene();
  s.lastAtom = -1;
  move(MK_LBUTTON, 100, 100);
  move(MK_LBUTTON, 50, 300);
  onViewWheel(120);
  EXPECT_EQ(s.viewDlgOpen, 0);
  EXPECT_EQ(s.zoom, 50);
  EXPECT_EQ(s.theta, 5);
  EXPECT_EQ(s.lastMouseX, 0);
  EXPECT_EQ(viewParamDlg().window(), nullptr);
}

}  // namespace
