// Views along the axes, Reset view, Fit all atoms and the arrow keys in the window.

#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <array>
#include <cmath>
#include <sstream>

#include "app/view_commands.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "dialogs/dialog_objects.h"
#include "model/fit_all.h"
#include "render/recording_surface.h"
#include "render/renderer.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

constexpr int kSide = 700;

using Vec = std::array<double, 3>;

class ViewCommandsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    view = app->mainFrame()->view();
    app->mainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainFrame()));
    view->setFocus();
  }

  // Atom lines "x y z Si" for the points.
  void openPoints(const std::vector<Vec>& points) {
    std::ostringstream text;
    for (const Vec& p : points) text << p[0] << ' ' << p[1] << ' ' << p[2] << " Si\n";
    openData("points.xyz", text.str());
  }

  // Where atom a is drawn in a window picture of kSide pixels (y down).
  static AtomProjection drawn(int a) { return projectAtom(a, kSide / 2, kSide / 2, kSide / scene().screenEdge, -1); }

  // The ellipse boxes of the window picture.
  static std::vector<std::vector<long long>> ellipses() {
    RecordingSurface surface;
    renderScene(surface, {0, 0, kSide, kSide}, 0, -1);
    std::vector<std::vector<long long>> boxes;
    for (const auto& call : surface.calls())
      if (call.op == "ellipse") boxes.push_back(call.args);
    return boxes;
  }

  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(view, k, modifiers); }

  QString dialogText(int id) {
    DialogWindow* w = viewParamDlg().window();
    return w ? w->controlAs<QLineEdit>(id)->text() : QString("<closed>");
  }

  CZeltoView* view = nullptr;
};

TEST_F(ViewCommandsTest, KeysOneToSixLookAlongTheAxes) {
  struct Case {
    Qt::Key key;
    Vec right, up;  // model directions expected to the right and up in the picture
  };
  const Case cases[] = {
      {Qt::Key_1, {0, 1, 0}, {0, 0, 1}}, {Qt::Key_2, {0, -1, 0}, {0, 0, 1}}, {Qt::Key_3, {-1, 0, 0}, {0, 0, 1}},
      {Qt::Key_4, {1, 0, 0}, {0, 0, 1}}, {Qt::Key_5, {1, 0, 0}, {0, 1, 0}},  {Qt::Key_6, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key - Qt::Key_0);
    // A square of edge 4 across the line of sight, corners: origin, right, up, both.
    std::vector<Vec> square;
    for (int j : {0, 1})
      for (int i : {0, 1})
        square.push_back({4 * (i * c.right[0] + j * c.up[0]), 4 * (i * c.right[1] + j * c.up[1]),
                          4 * (i * c.right[2] + j * c.up[2])});
    openPoints(square);
    key(c.key);
    const AtomProjection o = drawn(0), r = drawn(1), u = drawn(2), ru = drawn(3);
    EXPECT_GT(r.x - o.x, 10);  // to the right
    EXPECT_NEAR(r.y, o.y, 1e-6);
    EXPECT_LT(u.y - o.y, -10);  // up: toward the top of the window
    EXPECT_NEAR(u.x, o.x, 1e-6);
    // Seen straight on, the square is a square.
    EXPECT_NEAR(r.x - o.x, o.y - u.y, 1e-6);
    EXPECT_NEAR(ru.x, r.x, 1e-6);
    EXPECT_NEAR(ru.y, u.y, 1e-6);
    send(ID_FILE_CLOSE);
  }
}

TEST_F(ViewCommandsTest, ArrowKeysTurnByFiveOneOrFifteenDegrees) {
  openData("four.xyz", kFourAtoms);
  SceneState& s = scene();
  const int renders = view->picture().renders();
  view->grab();
  key(Qt::Key_Left);
  EXPECT_EQ(s.theta, 10);
  key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(s.theta, 9);
  key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(s.phi, 60);
  key(Qt::Key_Up);
  EXPECT_EQ(s.phi, 65);
  view->grab();
  EXPECT_EQ(view->picture().renders(), renders + 2) << "the turned picture is drawn";
  // Through the open view dialog, as the mouse turns: it shows the new angles.
  send(ID_OPTION_VIEW_PARAMS);
  view->activateWindow();
  view->setFocus();
  s.theta = 178;
  s.phi = 170;
  key(Qt::Key_Left);
  key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(s.theta, -177);  // wraps
  EXPECT_EQ(s.phi, 180);     // stops
  EXPECT_EQ(dialogText(1025), "-177");
  EXPECT_EQ(dialogText(1024), "180");
}

TEST_F(ViewCommandsTest, FitAllShowsEveryAtomOfACutOffCube) {
  // A rock-salt cell seen at the default angles: the first-load fit cuts it off.
  std::vector<Vec> cell;
  for (double x : {0.0, 2.82, 5.64})
    for (double y : {0.0, 2.82, 5.64})
      for (double z : {0.0, 2.82, 5.64}) cell.push_back({x, y, z});
  openPoints(cell);
  auto outside = [](const std::vector<long long>& b, int margin) {
    return std::min(b[0], b[2]) < margin || std::max(b[0], b[2]) > kSide - margin || std::min(b[1], b[3]) < margin ||
           std::max(b[1], b[3]) > kSide - margin;
  };
  int cut = 0;
  for (const auto& box : ellipses()) cut += outside(box, 0);
  EXPECT_GT(cut, 0) << "the first-load fit cuts the cell off";
  send(ID_OPTION_VIEW_PARAMS);
  view->activateWindow();
  view->setFocus();
  key(Qt::Key_F);
  const std::vector<std::vector<long long>> boxes = ellipses();
  ASSERT_EQ(boxes.size(), cell.size());
  for (const auto& box : boxes) EXPECT_FALSE(outside(box, int(kFitMargin * kSide) - 1));
  // The orientation stayed; the dialog and the status bar show the new values.
  EXPECT_EQ(scene().phi, 75);
  EXPECT_EQ(scene().centerX, 2.82);
  EXPECT_EQ(dialogText(1032), "2.82");
  EXPECT_EQ(dialogText(1026).toDouble(), scene().eyeDistance);
  EXPECT_EQ(dialogText(1038).toDouble(), scene().screenEdge);
  EXPECT_EQ(app->mainFrame()->statusText().toStdString(), fitAllView());
  EXPECT_EQ(app->mainFrame()->statusText().left(30), "Fit all atoms: centre (2.82, 2");
}

TEST_F(ViewCommandsTest, ResetViewIsTheFirstLoadFitOrFitAllWhereThatHidesTheAtoms) {
  openData("four.xyz", kFourAtoms);
  const SceneState fitted = scene();
  scene().phi = 10;
  scene().centerX = 55;
  key(Qt::Key_0);
  EXPECT_EQ(scene().phi, fitted.phi);
  EXPECT_EQ(scene().centerX, fitted.centerX);
  EXPECT_EQ(scene().screenEdge, fitted.screenEdge);
  EXPECT_EQ(app->mainFrame()->statusText(), "Ready");
  // A ring ligand far from the origin: the first-load fit puts it behind the eye.
  std::vector<Vec> ligand;
  for (int k = 0; k < 6; ++k) ligand.push_back({186 + 1.4 * std::cos(k * 1.047), 131 + 1.4 * std::sin(k * 1.047), 34});
  openPoints(ligand);
  key(Qt::Key_0);
  EXPECT_EQ(app->mainFrame()->statusText(), kFitAllInsteadText);
  EXPECT_EQ(ellipses().size(), ligand.size());
  EXPECT_TRUE(viewShowsAtoms(scene()));
}

TEST_F(ViewCommandsTest, ResetViewOfAnotherFormatIsThatFilesFirstView) {
  // A crystal: its first view holds every atom and the whole cell, with the scene's
  // radius 1 for the element sizes; the native rule would cut the cell and shrink them.
  openData("rutile.vasp",
           "rutile\n1.0\n4.59 0 0\n0 4.59 0\n0 0 2.96\nTi O\n2 4\nCartesian\n0 0 0\n2.295 2.295 1.48\n"
           "1.40 1.40 0\n3.19 3.19 0\n3.70 0.90 1.48\n0.90 3.70 1.48\n");
  ASSERT_EQ(scene().lastAtom, 5);
  ASSERT_TRUE(scene().cell.has_value());
  const SceneState first = scene();
  key(Qt::Key_Left);
  scene().zoom = 80;
  scene().centerX = 30;
  scene().atomRadius = 0.3;
  key(Qt::Key_0);
  EXPECT_EQ(scene().phi, first.phi);
  EXPECT_EQ(scene().theta, first.theta);
  EXPECT_EQ(scene().zoom, first.zoom);
  EXPECT_EQ(scene().atomRadius, first.atomRadius);
  EXPECT_EQ(scene().centerX, first.centerX);
  EXPECT_EQ(scene().eyeDistance, first.eyeDistance);
  EXPECT_EQ(scene().screenEdge, first.screenEdge);
}

TEST_F(ViewCommandsTest, ViewKeysNeedAtoms) {
  const SceneState before = scene();
  for (Qt::Key k : {Qt::Key_1, Qt::Key_0, Qt::Key_F, Qt::Key_Left}) key(k);
  EXPECT_EQ(scene().phi, before.phi);
  EXPECT_EQ(scene().theta, before.theta);
  EXPECT_EQ(scene().screenEdge, before.screenEdge);
}

}  // namespace

namespace {

TEST_F(ViewCommandsTest, OpeningAFarLigandShowsItWithFitAllAndSaysSo) {
  platform.answerFile(std::string(ZELTO_TEST_DATA) + "/ligand.xyz");
  send(ID_FILE_OPEN);
  EXPECT_TRUE(platform.messages.empty());  // said in the status bar, not in a box
  EXPECT_EQ(app->mainFrame()->statusText(), kFitAllInsteadText);
  const auto boxes = ellipses();
  ASSERT_EQ(boxes.size(), 12u);
  for (const auto& b : boxes) {
    EXPECT_GE(std::min(b[0], b[2]), 0);
    EXPECT_LE(std::max(b[0], b[2]), kSide);
    EXPECT_GE(std::min(b[1], b[3]), 0);
    EXPECT_LE(std::max(b[1], b[3]), kSide);
  }
  // The next file of a first-load fit that shows its atoms clears the notice.
  send(ID_FILE_CLOSE);
  openData("four.xyz", kFourAtoms);
  EXPECT_EQ(app->mainFrame()->statusText(), "Ready");
}

}  // namespace

namespace {

TEST_F(ViewCommandsTest, AnEmptyPictureIsNeverSilent) {
  openData("four.xyz", kFourAtoms);
  scene().centerX = 1000;  // everything beside the picture
  send(ID_REDRAW);
  view->grab();
  const QString none = "The picture shows none of the 4 atoms.";
  EXPECT_EQ(app->mainFrame()->statusText(), none);
  // Printing and exporting the same picture say it again.
  key(Qt::Key_Escape);
  QPrinter& printer = app->printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("page.pdf"));
  send(ID_FILE_PRINT_DIRECT);
  EXPECT_EQ(app->mainFrame()->statusText(), none);
  key(Qt::Key_Escape);
  platform.answerFile(dir.filePath("none.eps").toStdString());
  send(ID_EDIT_SAVE_AS);
  EXPECT_EQ(app->mainFrame()->statusText(), none);
  // A picture that shows the atoms again takes the notice back.
  key(Qt::Key_F);
  view->grab();
  EXPECT_TRUE(app->mainFrame()->statusText().startsWith("Fit all atoms:"));
  scene().centerX = 1000;
  send(ID_REDRAW);
  view->grab();
  key(Qt::Key_0);  // Reset view: the first-load fit, which shows them
  view->grab();
  EXPECT_EQ(app->mainFrame()->statusText(), "Ready");
}

}  // namespace
