// Files of other formats and trajectories in the window: opening with the filter or by
// detection, stepping through frames, the cell, and the .xyz copy of the frame shown.

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <fstream>
#include <cmath>
#include <sstream>
#include <thread>

#include "app/background_work.h"
#include "app/trajectory_session.h"
#include "app/zelto_doc.h"
#include "app/zelto_view.h"
#include "dialogs/dialog_coordinator.h"
#include "model/scene_bonds.h"
#include "app_fixture.h"
#include "formats/trajectory.h"
#include "formats/xyz.h"
#include "model/fit_all.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string fixture(const std::string& name) { return slurp(std::string(ZELTO_TEST_DATA) + "/formats/" + name); }

// Frames of three atoms in a cell; frame k moves the first atom to x = k.
std::string xyzTrajectory(int frames) {
  std::string text;
  for (int k = 1; k <= frames; ++k)
    text += "3\nLattice=\"9 0 0 0 9 0 0 0 9\" frame=" + std::to_string(k) + "\nO " + std::to_string(k) +
            " 0 0\nH 0 1.5 0\nH 0 0 2\n";
  return text;
}

class FrameCommands : public AppFixture {
 protected:
  TrajectorySession& frames() { return app->document()->trajectory(); }
  std::string position() { return app->mainFrame()->framePositionText().toStdString(); }
  void openTrajectory(const std::string& name, const std::string& text, int filterIndex = 0) {
    platform.answerFile(writeFile(name, text), filterIndex);
    send(ID_FILE_OPEN);
    frames().waitForIndex();
  }
  QImage picture() { return app->mainFrame()->view()->grab().toImage(); }
  // Where the view drew atom (counted from 0), for a click on it.
  QPoint centreOf(int atom) {
    for (const Disc& d : app->mainFrame()->view()->picture().drawn().discs)
      if (d.atom == atom) return QPoint(int(std::lround(d.x)), int(std::lround(d.y)));
    ADD_FAILURE() << "atom " << atom << " not drawn";
    return QPoint();
  }
};

TEST_F(FrameCommands, StepThroughAnXyzTrajectoryKeepingTheView) {
  const int frameIds[] = {ID_FRAME_NEXT, ID_FRAME_PREVIOUS, ID_FRAME_FIRST,
                          ID_FRAME_LAST, ID_FRAME_GO_TO,    ID_FRAME_PLAY};
  for (int id : frameIds) EXPECT_FALSE(app->dispatcher().isEnabled(id)) << id;
  std::string text = xyzTrajectory(5);
  text.replace(text.rfind("H 0 0 2"), 7, "C 0 0 2");  // a species new in the last frame
  openTrajectory("walk.xyz", text);
  ASSERT_TRUE(platform.messages.empty());
  for (int id : frameIds) EXPECT_TRUE(app->dispatcher().isEnabled(id)) << id;
  EXPECT_EQ(position(), "Frame 1 of 5");
  EXPECT_EQ(scene().atomX[0], 1.0);
  // The user turns the view and hides the cell: the frames after keep both.
  ASSERT_EQ(scene().showCell, 1);
  send(ID_VIEW_SHOW_CELL);
  scene().theta = 33;
  scene().zoom = 150;
  scene().radiusFactor[0] = 2.5;
  const double edge = scene().screenEdge;

  struct Step {
    int id;
    int answer;  // for Go to frame
    const char* position;
    double x;
  };
  const Step steps[] = {{ID_FRAME_NEXT, 0, "Frame 2 of 5", 2},  {ID_FRAME_LAST, 0, "Frame 5 of 5", 5},
                        {ID_FRAME_NEXT, 0, "Frame 5 of 5", 5},  {ID_FRAME_PREVIOUS, 0, "Frame 4 of 5", 4},
                        {ID_FRAME_FIRST, 0, "Frame 1 of 5", 1}, {ID_FRAME_PREVIOUS, 0, "Frame 1 of 5", 1},
                        {ID_FRAME_GO_TO, 3, "Frame 3 of 5", 3}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.position);
    if (step.answer) platform.integerAnswers.push_back(step.answer);
    send(step.id);
    EXPECT_EQ(position(), step.position);
    EXPECT_EQ(scene().atomX[0], step.x);
    EXPECT_EQ(scene().theta, 33);
    EXPECT_EQ(scene().zoom, 150);
    EXPECT_EQ(scene().screenEdge, edge);
    EXPECT_EQ(scene().showCell, 0);
    EXPECT_EQ(scene().radiusFactor[0], 2.5);
  }
  // The new species was added after the known ones.
  EXPECT_EQ(scene().lastSpecies, 2);
  EXPECT_STREQ(scene().speciesName[2], "C");
  ASSERT_EQ(platform.integerRequests.size(), 1u);
  EXPECT_EQ(platform.integerRequests[0].maximum, 5);
  EXPECT_EQ(app->mainFrame()->frameSlider()->value(), 2);
  // The slider goes to frames too, and End is Last frame.
  app->mainFrame()->frameSlider()->setValue(1);
  EXPECT_EQ(position(), "Frame 2 of 5");
  CMainFrame* frame = app->mainFrame();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(frame->view(), Qt::Key_End);
  EXPECT_EQ(position(), "Frame 5 of 5");
  QTest::keyClick(frame->view(), Qt::Key_PageUp);
  EXPECT_EQ(position(), "Frame 4 of 5");
  EXPECT_TRUE(platform.messages.empty());

  // Play steps on by itself, at the rate chosen, and stops at the last frame.
  platform.integerAnswers.push_back(50);
  send(ID_FRAME_RATE);
  EXPECT_EQ(frames().framesPerSecond(), 50);
  send(ID_FRAME_PLAY);
  EXPECT_TRUE(app->mainFrame()->commandAction(ID_FRAME_PLAY)->isChecked());
  QTRY_COMPARE(position(), std::string("Frame 5 of 5"));
  QTRY_VERIFY(!frames().playing());

  // An atom file closes the frames.
  openData("four.xyz", kFourAtoms);
  EXPECT_EQ(position(), "");
  for (int id : frameIds) EXPECT_FALSE(app->dispatcher().isEnabled(id)) << id;
}

TEST_F(FrameCommands, ChosenAtomsAreMeasuredAgainInEachFrame) {
  CZeltoView* view = app->mainFrame()->view();
  app->mainFrame()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainFrame()));
  openTrajectory("walk.xyz", xyzTrajectory(3) + "1\n\nO 0 0 0\n");
  send(ID_VIEW_FIT_ALL);
  view->grab();
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centreOf(0));
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centreOf(2));
  EXPECT_EQ(app->mainFrame()->statusText().toStdString(), "Distance 1-3: 2.23607 (nearest image)");
  send(ID_FRAME_NEXT);
  EXPECT_EQ(view->chosenAtoms(), (std::vector<int>{0, 2}));
  EXPECT_EQ(app->mainFrame()->statusText().toStdString(), "Distance 1-3: 2.82843 (nearest image)");
  // A frame without atom 3 lets the choice go.
  send(ID_FRAME_LAST);
  EXPECT_TRUE(view->chosenAtoms().empty());
}

// A LAMMPS dump as a run writes it without sorting: frame 2 lists the atoms in another
// order, and frame 3 lacks atom 2. The box repeats along x, where atoms 1 and 2 are
// neighbours across its faces.
std::string unsortedDump() {
  auto frame = [](int step, const std::vector<std::string>& lines) {
    std::string text = "ITEM: TIMESTEP\n" + std::to_string(step) + "\nITEM: NUMBER OF ATOMS\n" +
                       std::to_string(lines.size()) + "\nITEM: BOX BOUNDS pp ff ff\n0 10\n0 10\n0 10\n" +
                       "ITEM: ATOMS id type x y z\n";
    for (const std::string& line : lines) text += line + "\n";
    return text;
  };
  return frame(0, {"1 1 0.5 5 5", "2 2 9.5 5 5", "3 1 5 2 5", "4 2 5 8 5"}) +
         frame(100, {"3 1 5 2.5 5", "2 2 9 5 5", "4 2 5 8 5", "1 1 0.5 5 5"}) +
         frame(200, {"4 2 5 8 5", "1 1 0.5 5 5", "3 1 5 2 5"});
}

TEST_F(FrameCommands, ChosenAtomsAreFollowedByTheirIds) {
  CZeltoView* view = app->mainFrame()->view();
  app->mainFrame()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainFrame()));
  openTrajectory("unsorted.lammpstrj", unsortedDump());
  ASSERT_TRUE(platform.messages.empty());
  EXPECT_EQ(position(), "Frame 1 of 3");
  send(ID_VIEW_FIT_ALL);
  view->grab();
  auto status = [&] { return app->mainFrame()->statusText().toStdString(); };
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centreOf(0));
  EXPECT_EQ(status(), "Atom 1: 1 (0.5, 5, 5)");
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centreOf(1));
  EXPECT_EQ(status(), "Distance 1-2: 1 (nearest image)");
  // Frame 2 holds atom 1 on its last line and atom 2 on its second.
  send(ID_FRAME_NEXT);
  EXPECT_EQ(view->chosenAtoms(), (std::vector<int>{3, 1}));
  EXPECT_EQ(status(), "Distance 1-2: 1.5 (nearest image)");
  // The rings are round the atoms followed.
  view->grab();
  QTest::mouseMove(view, centreOf(3));
  EXPECT_EQ(status(), "Atom 1: 1 (0.5, 5, 5)");
  // Frame 3 has no atom 2: the choice goes.
  send(ID_FRAME_NEXT);
  EXPECT_TRUE(view->chosenAtoms().empty());
}

TEST_F(FrameCommands, OneAtomAndEmptyFramesAreShown) {
  // A bcc cell of one atom: drawn, no warning, the cell around it.
  openTrajectory("POSCAR", "W bcc\n3.16\n-0.5 0.5 0.5\n0.5 -0.5 0.5\n0.5 0.5 -0.5\nW\n1\nDirect\n0 0 0\n");
  EXPECT_TRUE(platform.messages.empty()) << platform.messages.front().text;
  EXPECT_EQ(scene().lastAtom, 0);
  EXPECT_NE(title().find("POSCAR  - Zelto"), std::string::npos) << title();
  EXPECT_TRUE(viewShowsAtoms(scene()));
  app->mainFrame()->view()->grab();
  EXPECT_EQ(app->mainFrame()->view()->picture().drawn().discs.size(), 1u);

  // A trajectory whose second frame is empty: an empty picture and a notice naming the file.
  openTrajectory("gaps.xyz", xyzTrajectory(1) + "0\nnothing here\n");
  ASSERT_TRUE(platform.messages.empty());
  send(ID_FRAME_NEXT);
  EXPECT_EQ(position(), "Frame 2 of 2");
  EXPECT_EQ(scene().lastAtom, -1);
  EXPECT_EQ(app->mainFrame()->statusText().toStdString(), "gaps.xyz (XYZ), frame 2: no atoms; the picture is empty.");
  app->mainFrame()->view()->grab();
  EXPECT_TRUE(app->mainFrame()->view()->picture().drawn().discs.empty());
  send(ID_FRAME_PREVIOUS);
  EXPECT_EQ(scene().lastAtom, 2);
}

TEST_F(FrameCommands, AFileWhoseFirstFrameIsEmptyIsOpen) {
  auto enabled = [&](int id) { return app->dispatcher().isEnabled(id); };
  openTrajectory("empty_first.xyz", "0\nnothing yet\n" + xyzTrajectory(2));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages.front().text, "empty_first.xyz (XYZ), frame 1: no atoms; the picture is empty.");
  platform.messages.clear();
  EXPECT_EQ(scene().lastAtom, -1);
  EXPECT_EQ(position(), "Frame 1 of 3");
  for (int id : {ID_FILE_CLOSE, ID_EDIT_SAVE_AS, ID_EDIT_COPY, ID_REDRAW, ID_FRAME_NEXT, ID_FRAME_LAST})
    EXPECT_TRUE(enabled(id)) << id;
  // What needs atoms or species stays off: there are none to set up or to fit.
  for (int id : {ID_OPTION_ATOM_PARAMS, ID_VIEW_FIT_ALL, ID_FILE_WRITE_PARAM}) EXPECT_FALSE(enabled(id)) << id;

  // Saved as it is: an .xyz of no atoms, a picture of the background alone.
  const std::string xyz = dir.filePath("none.xyz").toStdString();
  platform.answerFile(xyz);
  send(ID_EDIT_SAVE_AS);
  EXPECT_TRUE(platform.messages.empty()) << platform.messages.front().text;
  EXPECT_EQ(slurp(xyz).substr(0, 2), "0\n");
  const std::string png = dir.filePath("none.png").toStdString();
  platform.pngSizeAnswer = PngSizeRequest{};  // the default: the size chosen is remembered for later tests
  platform.answerFile(png);
  send(ID_EDIT_SAVE_AS);
  EXPECT_TRUE(platform.messages.empty()) << platform.messages.front().text;
  const QImage saved(QString::fromStdString(png));
  ASSERT_FALSE(saved.isNull());
  const QRgb background = qRgb(scene().backR, scene().backG, scene().backB);
  EXPECT_EQ(saved.pixel(0, 0), background);
  EXPECT_EQ(saved.pixel(saved.width() / 2, saved.height() / 2), background);

  // To a frame with atoms and back: the atoms come and go, the file stays open.
  send(ID_FRAME_NEXT);
  EXPECT_EQ(scene().lastAtom, 2);
  EXPECT_TRUE(enabled(ID_OPTION_ATOM_PARAMS));
  send(ID_FRAME_FIRST);
  EXPECT_EQ(position(), "Frame 1 of 3");
  EXPECT_EQ(scene().lastAtom, -1);
  EXPECT_TRUE(enabled(ID_FILE_CLOSE));
  EXPECT_TRUE(enabled(ID_FRAME_NEXT));

  send(ID_FILE_CLOSE);
  EXPECT_EQ(title(), "(No file) - Zelto");
  for (int id : {ID_FILE_CLOSE, ID_EDIT_SAVE_AS, ID_EDIT_COPY, ID_REDRAW, ID_FRAME_NEXT})
    EXPECT_FALSE(enabled(id)) << id;

  // A dump of one frame with no atoms: open, with no frames to step through, and closed.
  openTrajectory("dump.none",
                 "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n0\nITEM: BOX BOUNDS pp pp pp\n0 5\n0 5\n0 5\n"
                 "ITEM: ATOMS id type x y z\n");
  platform.messages.clear();
  EXPECT_EQ(scene().lastAtom, -1);
  EXPECT_TRUE(enabled(ID_FILE_CLOSE));
  EXPECT_FALSE(enabled(ID_FRAME_NEXT));
  send(ID_FILE_CLOSE);
  EXPECT_FALSE(enabled(ID_FILE_CLOSE));
}

TEST_F(FrameCommands, AFileNamedAtStartUpIsDetected) {
  app.reset();
  app = std::make_unique<CZeltoApp>(&platform);
  ASSERT_TRUE(app->initInstance({std::string(ZELTO_TEST_DATA) + "/formats/ortho.lammpstrj"}));
  frames().waitForIndex();
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(position(), "Frame 1 of 3");
  EXPECT_TRUE(scene().cell);
  EXPECT_EQ(platform.recent.front(), std::string(ZELTO_TEST_DATA) + "/formats/ortho.lammpstrj");
}

TEST_F(FrameCommands, ABrokenFrameOrFileLeavesTheAtomsShown) {
  openData("four.xyz", kFourAtoms);
  const std::string title = this->title();
  // Its only frame cannot be read: one message, nothing else changes.
  platform.answerFile(writeFile("bad.xyz", "2\n\nO 0 0 0\nH 1 x 0\n"), 2);  // the XYZ entry
  send(ID_FILE_OPEN);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].text.find("bad.xyz (XYZ)"), std::string::npos) << platform.messages[0].text;
  EXPECT_EQ(scene().lastAtom, 3);
  EXPECT_EQ(this->title(), title);
  EXPECT_EQ(position(), "");

  // Frame 2 of 3 is broken: Next says so and frame 1 stays.
  platform.messages.clear();
  std::string text = xyzTrajectory(3);
  text.replace(text.find("H 0 1.5 0", text.find("frame=2")), 9, "H 0 one 0");
  openTrajectory("broken.xyz", text);
  ASSERT_TRUE(platform.messages.empty());
  send(ID_FRAME_NEXT);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            "broken.xyz (XYZ), frame 2, line 9: expected a number in column 3, found \"one\".");
  EXPECT_EQ(position(), "Frame 1 of 3");
  EXPECT_EQ(scene().atomY[1], 1.5);
  send(ID_FRAME_LAST);
  EXPECT_EQ(position(), "Frame 3 of 3");
}

TEST_F(FrameCommands, TheChosenFilterOverridesDetection) {
  // A POSCAR under a name the detection takes for an atom file.
  const std::string poscar = fixture("POSCAR");
  openTrajectory("quartz.txt", poscar, 4);  // the VASP entry
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(scene().lastAtom, 11);
  ASSERT_TRUE(scene().cell);
  // One frame: nothing to step through.
  EXPECT_EQ(position(), "");
  EXPECT_FALSE(app->dispatcher().isEnabled(ID_FRAME_NEXT));
  // All atom files, the data-file entry and All Files detect: a .cif is read as CIF.
  for (int entry : {0, 1, 8}) {
    SCOPED_TRACE(entry);
    resetScene();
    openTrajectory("rutile.cif", fixture("rutile_p1.cif"), entry);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(scene().lastAtom, 5);
  }
}

TEST_F(FrameCommands, ShowCellTogglesTheDrawnEdgesInTheCellColour) {
  EXPECT_FALSE(app->dispatcher().isEnabled(ID_VIEW_SHOW_CELL));
  openTrajectory("rutile.cif", fixture("rutile_p1.cif"));
  ASSERT_TRUE(scene().cell);
  EXPECT_EQ(scene().showCell, 1);  // on for a file with a cell
  app->mainFrame()->updateCommandUi();
  EXPECT_TRUE(app->dispatcher().isEnabled(ID_VIEW_SHOW_CELL));
  EXPECT_TRUE(app->mainFrame()->commandAction(ID_VIEW_SHOW_CELL)->isChecked());
  const QImage with = picture();
  send(ID_VIEW_SHOW_CELL);
  EXPECT_FALSE(app->mainFrame()->commandAction(ID_VIEW_SHOW_CELL)->isChecked());
  const QImage without = picture();
  int changed = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) changed += with.pixel(x, y) != without.pixel(x, y);
  EXPECT_GT(changed, 50);
  send(ID_VIEW_SHOW_CELL);
  EXPECT_EQ(picture(), with);

  // The cell colour reaches the files, and stays out of the parameter file.
  const std::string before = dir.filePath("before.zlp").toStdString(), after = dir.filePath("after.zlp").toStdString();
  platform.answerFile(before);
  send(ID_FILE_WRITE_PARAM);
  scene().cellR = 200, scene().cellG = 10, scene().cellB = 20;
  platform.answerFile(after);
  send(ID_FILE_WRITE_PARAM);
  EXPECT_EQ(slurp(before), slurp(after));
  const std::string ngp = dir.filePath("cell.ngp").toStdString();
  platform.answerFile(ngp);
  send(ID_EDIT_SAVE_AS);
  EXPECT_NE(slurp(ngp).find("new line\r\n  line::R=200  line::G=10  line::B=20\r\n"), std::string::npos);

  // An atom file has no cell.
  openData("four.xyz", kFourAtoms);
  EXPECT_FALSE(scene().cell);
  EXPECT_FALSE(app->dispatcher().isEnabled(ID_VIEW_SHOW_CELL));
}

TEST_F(FrameCommands, SaveAsXyzWritesTheFrameShownAsRead) {
  const std::string source = writeFile("molecules.extxyz", fixture("molecules.extxyz"));
  platform.answerFile(source);
  send(ID_FILE_OPEN);
  frames().waitForIndex();
  send(ID_FRAME_NEXT);
  ASSERT_EQ(position(), "Frame 2 of 3");
  const std::string saved = dir.filePath("copy.xyz").toStdString();
  platform.answerFile(saved);
  send(ID_EDIT_SAVE_AS);
  EXPECT_TRUE(platform.messages.empty());
  // The same as the writer gives for frame 2 read straight from the file.
  Messages messages;
  std::unique_ptr<Trajectory> file = Trajectory::open(source, FormatId::Xyz, messages);
  ASSERT_TRUE(file);
  file->buildIndex();
  Frame second;
  ASSERT_TRUE(file->readFrame(1, second, messages));
  const std::string expected = dir.filePath("expected.xyz").toStdString();
  ASSERT_TRUE(writeXyzFile(expected, second, messages));
  EXPECT_EQ(slurp(saved), slurp(expected));
  EXPECT_NE(slurp(saved).find("Lattice="), std::string::npos);
}

}  // namespace

TEST_F(FrameCommands, FramesAreReadAndTheirBondsFoundOffTheWindowsThread) {
  // Water; in the second frame one hydrogen has left.
  const std::string text =
      "3\nframe=1\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n"
      "3\nframe=2\nO 0 0 0\nH 3 0 0\nH -0.24 0.93 0\n";
  openTrajectory("water.xyz", text);
  ASSERT_EQ(scene().bonds.bonds.size(), 2u);
  BackgroundWork& work = backgroundWork();
  std::thread::id worker;
  double shownMeanwhile = 0.0;
  std::size_t bondsMeanwhile = 0;
  work.afterWork = [&] {
    worker = std::this_thread::get_id();
    shownMeanwhile = scene().atomX[1];
    bondsMeanwhile = scene().bonds.bonds.size();
  };
  send(ID_FRAME_NEXT);
  work.afterWork = nullptr;
  EXPECT_NE(worker, std::thread::id());
  EXPECT_NE(worker, std::this_thread::get_id());
  // While the frame was read and its bonds found, the window showed the first frame.
  EXPECT_EQ(shownMeanwhile, 0.96);
  EXPECT_EQ(bondsMeanwhile, 2u);
  EXPECT_EQ(position(), "Frame 2 of 2");
  EXPECT_EQ(scene().bonds.bonds, (std::vector<Bond>{{0, 2, {}}}));
  EXPECT_EQ(scene().bondsGeneration, scene().generation);

  // Cancel while a frame is read: the frame shown stays, with its bonds.
  work.beforeWork = [&] { work.cancel(); };
  send(ID_FRAME_FIRST);
  work.beforeWork = nullptr;
  EXPECT_EQ(position(), "Frame 2 of 2");
  EXPECT_EQ(scene().atomX[1], 3.0);
  EXPECT_EQ(scene().bonds.bonds, (std::vector<Bond>{{0, 2, {}}}));
  send(ID_FRAME_FIRST);
  EXPECT_EQ(scene().bonds.bonds.size(), 2u);
  EXPECT_TRUE(platform.messages.empty());
}

// What a frame put into the scene.
struct ShownFrame {
  std::vector<double> x, y, z, depth;
  std::vector<int> species, order;
  std::vector<Bond> bonds;
  int phi = 0, theta = 0;
  bool operator==(const ShownFrame&) const = default;
};
ShownFrame shownFrame() {
  const SceneState& s = scene();
  const auto n = static_cast<std::ptrdiff_t>(s.lastAtom + 1);
  return {{s.atomX.begin(), s.atomX.begin() + n},
          {s.atomY.begin(), s.atomY.begin() + n},
          {s.atomZ.begin(), s.atomZ.begin() + n},
          {s.atomDepth.begin(), s.atomDepth.begin() + n},
          {s.atomSpecies.begin(), s.atomSpecies.begin() + n},
          {s.drawOrder.begin(), s.drawOrder.begin() + n},
          s.bonds.bonds,
          s.phi,
          s.theta};
}

// Frames of 4 to 6 atoms of water-like groups, each frame's places its own.
std::string movingTrajectory(int frames) {
  std::string text;
  for (int k = 0; k < frames; ++k) {
    const int atoms = 4 + k % 3;
    text += std::to_string(atoms) + "\nframe=" + std::to_string(k) + "\n";
    for (int a = 0; a < atoms; ++a)
      text += std::string(a % 3 ? "H " : "O ") + std::to_string(0.9 * a + 0.1 * k) + " " +
              std::to_string((a * 7 + k * 3) % 5 * 0.31) + " " + std::to_string((a * 3 + k) % 4 * 0.47) + "\n";
  }
  return text;
}

TEST_F(FrameCommands, FramesReadAheadAreTheFramesReadWhenAskedFor) {
  constexpr int kFrames = 6;
  openTrajectory("moving.xyz", movingTrajectory(kFrames));
  ASSERT_TRUE(scene().showBonds);
  // Stepping on: each next frame is read ahead; the view turns between two steps.
  std::vector<ShownFrame> stepped{shownFrame()};
  for (int k = 1; k < kFrames; ++k) {
    EXPECT_EQ(frames().readingAhead(), std::optional<std::size_t>(k)) << k;
    if (k == 3) {
      scene().theta += 40;  // the frame read ahead was prepared for the view before
      send(ID_REDRAW);
    }
    send(ID_FRAME_NEXT);
    stepped.push_back(shownFrame());
  }
  EXPECT_EQ(frames().readingAhead(), std::nullopt) << "the last frame has none after it";
  send(ID_FRAME_PREVIOUS);
  EXPECT_EQ(stepped[kFrames - 2], shownFrame());
  EXPECT_EQ(frames().readingAhead(), std::optional<std::size_t>(kFrames - 3)) << "a step back reads back";
  // Each frame again, read when asked for (none read ahead is the one asked for), with
  // the view it was shown with.
  for (int k : {0, 5, 2, 4, 1, 3}) {
    SCOPED_TRACE(k);
    ASSERT_NE(frames().readingAhead(), std::optional<std::size_t>(k));
    scene().theta = stepped[static_cast<std::size_t>(k)].theta;
    ASSERT_TRUE(frames().goTo(static_cast<std::size_t>(k)));
    EXPECT_EQ(stepped[static_cast<std::size_t>(k)], shownFrame());
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(FrameCommands, BondsKeyTogglesThemAndEveryFrameFindsItsOwn) {
  // Water; in the second frame one hydrogen has left.
  const std::string text =
      "3\nframe=1\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n"
      "3\nframe=2\nO 0 0 0\nH 3 0 0\nH -0.24 0.93 0\n";
  openTrajectory("water.xyz", text);
  EXPECT_TRUE(scene().showBonds);  // a file of another format naming elements
  app->mainFrame()->updateCommandUi();
  EXPECT_TRUE(app->mainFrame()->commandAction(ID_VIEW_SHOW_BONDS)->isChecked());
  EXPECT_EQ(scene().bonds.bonds.size(), 2u);

  QTest::keyClick(app->mainFrame()->view(), Qt::Key_B);
  EXPECT_FALSE(scene().showBonds);
  EXPECT_TRUE(scene().bonds.bonds.empty());
  app->mainFrame()->updateCommandUi();
  EXPECT_FALSE(app->mainFrame()->commandAction(ID_VIEW_SHOW_BONDS)->isChecked());

  send(ID_VIEW_SHOW_BONDS);  // found again, off the window's thread
  EXPECT_TRUE(scene().showBonds);
  EXPECT_EQ(scene().bonds.bonds.size(), 2u);
  send(ID_FRAME_NEXT);
  EXPECT_EQ(scene().bonds.bonds, (std::vector<Bond>{{0, 2, {}}}));
}

TEST_F(FrameCommands, TypesThatAreNotElementsBondOnlyByTheLengthsSetInTheBondsDialog) {
  openTrajectory("types.lammpstrj",
                 "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n3\nITEM: BOX BOUNDS pp pp pp\n0 10\n0 10\n0 10\n"
                 "ITEM: ATOMS id type x y z\n1 1 1 1 1\n2 2 2 1 1\n3 2 5 5 5\n");
  EXPECT_FALSE(scene().showBonds);
  send(ID_VIEW_SHOW_BONDS);
  EXPECT_TRUE(scene().showBonds);
  EXPECT_TRUE(scene().bonds.bonds.empty());

  send(ID_VIEW_BONDS_DIALOG);
  app->mainFrame()->updateCommandUi();
  EXPECT_TRUE(app->mainFrame()->commandAction(ID_VIEW_BONDS_DIALOG)->isChecked());
  // What the dialog does with a length typed for the pair 1-2.
  ASSERT_TRUE(storeBondLengths(scene(), {{"1", "2", 1.2}}));
  send(ID_VIEW_FIND_BONDS);
  EXPECT_EQ(scene().bonds.bonds, (std::vector<Bond>{{0, 1, {}}}));

  // Closing the file closes the dialog; the lengths stay for the session.
  send(ID_FILE_CLOSE);
  EXPECT_FALSE(bondsDialogOpen());
  EXPECT_EQ(scene().bondLengths.size(), 1u);
}
