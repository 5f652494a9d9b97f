// The Colour by dialog in the window: the atoms coloured in the order of their values
// with the legend in the picture and on the screen, what is refused, the species'
// colours back with "none", and the range kept from frame to frame.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "app/main_frame.h"
#include "app/trajectory_session.h"
#include "app/zelto_doc.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "dialogs/dialog_objects.h"
#include "model/colour_maps.h"
#include "render/picture.h"
#include "render/renderer.h"

namespace {

// Two frames of four atoms with a per-atom energy and velocities: frame 2's energies
// span a wider range.
std::string energyDump() {
  auto frame = [](int step, const char* atoms) {
    return "ITEM: TIMESTEP\n" + std::to_string(step) +
           "\nITEM: NUMBER OF ATOMS\n4\nITEM: BOX BOUNDS pp pp pp\n0 10\n0 10\n0 10\n"
           "ITEM: ATOMS id type x y z c_pe vx vy vz\n" +
           atoms;
  };
  return frame(0, "1 1 1 1 5 -3 0 0 0\n2 2 4 1 5 -1 3 4 0\n3 1 1 6 5 -2.5 0 0 1\n4 2 6 6 5 -2 1 0 0\n") +
         frame(100, "1 1 1 1 5 -6 0 0 0\n2 2 4 1 5 0 3 4 0\n3 1 1 6 5 -2.5 0 0 1\n4 2 6 6 5 -2 1 0 0\n");
}

class ColourByTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    platform.answerFile(writeFile("energy.lammpstrj", energyDump()));
    send(cmd::ID_FILE_OPEN);
    app->document()->trajectory().waitForIndex();
    ASSERT_EQ(scene().lastAtom, 3);
    send(cmd::ID_VIEW_COLOUR_BY_DIALOG);
    ASSERT_NE(dlg.window(), nullptr);
  }
  void TearDown() override {
    AppFixture::TearDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  template <class T>
  T* control(int id) {
    return dlg.window()->controlAs<T>(id);
  }
  // Types a quantity as the user does and presses Enter.
  void typeQuantity(const QString& text) {
    QComboBox* quantity = control<QComboBox>(dlg::IDC_COLOUR_QUANTITY);
    quantity->setFocus();
    quantity->lineEdit()->selectAll();
    QTest::keyClicks(quantity->lineEdit(), text);
    QTest::keyClick(quantity->lineEdit(), Qt::Key_Return);
  }
  void setRange(const QString& from, const QString& to) {
    control<QLineEdit>(dlg::IDC_COLOUR_FROM)->setText(from);
    control<QLineEdit>(dlg::IDC_COLOUR_TO)->setText(to);
    dlg.onCommand(dlg::IDC_COLOUR_APPLY);
  }
  std::string status() { return app->mainFrame()->statusText().toStdString(); }
  // The picture description of the window's picture.
  Picture windowPicture(QSize size) {
    const PictureInput in = pictureInput(scene());
    Picture p;
    describePicture(in, *surfaceCanvas(in, SurfaceRect{0, 0, size.width(), size.height()}, 0, -1), p);
    return p;
  }
  // The fill each atom is drawn with, by atom.
  std::vector<Colour> fills(const Picture& p) {
    std::vector<Colour> byAtom(4);
    for (const Disc& d : p.discs) byAtom[static_cast<std::size_t>(d.atom)] = p.fillOf(d);
    return byAtom;
  }
  static Colour mapColour(ColourMap map, double t) {
    const Rgb c = colourAt(map, t);
    return rgbColour(c.r, c.g, c.b);
  }

  CColourByDlg& dlg = colourByDlg();
};

TEST_F(ColourByTest, AQuantityColoursTheAtomsInValueOrderWithTheLegendInThePictureAndWindow) {
  // The list offers the file's columns with the derived names.
  QComboBox* quantity = control<QComboBox>(dlg::IDC_COLOUR_QUANTITY);
  EXPECT_EQ(quantity->currentText(), "none");
  for (const char* name : {"none", "x", "id", "type", "c_pe", "vx", "|v|"})
    EXPECT_GE(quantity->findText(name), 0) << name;
  // Chosen from the list: applied at once.
  quantity->setCurrentIndex(quantity->findText("c_pe"));
  emit quantity->activated(quantity->currentIndex());
  ASSERT_TRUE(scene().colouring);
  // c_pe -3, -1, -2.5, -2 over the frame's range -3..-1 in viridis.
  const Picture p = windowPicture(app->view()->size());
  const std::vector<Colour> expected = {mapColour(ColourMap::Viridis, 0.0), mapColour(ColourMap::Viridis, 1.0),
                                        mapColour(ColourMap::Viridis, 0.25), mapColour(ColourMap::Viridis, 0.5)};
  EXPECT_EQ(fills(p), expected);
  ASSERT_TRUE(p.legend);
  ASSERT_EQ(p.legend->texts.size(), 3u);
  EXPECT_EQ(p.legend->texts[0].text, "c_pe");
  EXPECT_EQ(p.legend->texts[1].text, "-3");
  EXPECT_EQ(p.legend->texts[2].text, "-1");
  EXPECT_NE(dlg.message().find("from -3 to -1"), std::string::npos) << dlg.message();

  // The window shows it: the bar's first and last steps in their colours.
  const QImage shown = app->view()->grab().toImage();
  for (const LegendRect* step : {&p.legend->steps.front(), &p.legend->steps.back()}) {
    const QColor c = shown.pixelColor(int((step->left + step->right) / 2), int((step->top + step->bottom) / 2));
    EXPECT_EQ(rgbColour(c.red(), c.green(), c.blue()), step->colour);
  }

  // Another map and no legend: applied as they are chosen.
  QComboBox* map = control<QComboBox>(dlg::IDC_COLOUR_MAP);
  map->setCurrentIndex(map->findText("grey"));
  emit map->activated(map->currentIndex());
  control<QCheckBox>(dlg::IDC_COLOUR_LEGEND)->click();
  const Picture grey = windowPicture(app->view()->size());
  EXPECT_EQ(fills(grey)[0], rgbColour(0, 0, 0));
  EXPECT_EQ(fills(grey)[1], rgbColour(255, 255, 255));
  EXPECT_FALSE(grey.legend);

  // An expression, typed, over a range given: values outside it take the end colours.
  control<QCheckBox>(dlg::IDC_COLOUR_LEGEND)->click();
  setRange("-2.5", "-2");
  typeQuantity("c_pe * 1");
  EXPECT_EQ(scene().colourChoice.quantity->source, "c_pe * 1");
  const Picture ranged = windowPicture(app->view()->size());
  EXPECT_EQ(fills(ranged)[0], rgbColour(0, 0, 0));
  EXPECT_EQ(fills(ranged)[1], rgbColour(255, 255, 255));
  ASSERT_TRUE(ranged.legend);
  EXPECT_EQ(ranged.legend->texts[0].text, "c_pe * 1");
  EXPECT_EQ(ranged.legend->texts[1].text, "-2.5");
}

TEST_F(ColourByTest, WhatIsRefusedIsSaidBesideTheFieldsAndChangesNothing) {
  typeQuantity("c_pe");
  ASSERT_TRUE(scene().colouring);
  const auto colouring = scene().colouring;
  app->view()->grab();
  const int renders = app->view()->picture().renders();
  struct Case {
    const char *quantity, *from, *to, *said;
  };
  for (const Case& c :
       {Case{"c_csym", "", "", "Quantity: unknown name \"c_csym\""}, Case{"c_pe >", "", "", "Quantity: "},
        Case{"c_pe", "1", "", "Range: "}, Case{"c_pe", "2", "1", "Range: "}, Case{"c_pe", "1", "nan", "Range: "}}) {
    SCOPED_TRACE(std::string(c.quantity) + " " + c.from + ":" + c.to);
    control<QLineEdit>(dlg::IDC_COLOUR_FROM)->setText(c.from);
    control<QLineEdit>(dlg::IDC_COLOUR_TO)->setText(c.to);
    typeQuantity(c.quantity);
    EXPECT_EQ(dlg.message().rfind(c.said, 0), 0u) << dlg.message();
    EXPECT_EQ(control<QLabel>(dlg::IDC_COLOUR_MESSAGE)->text().toStdString(), dlg.message());
    // The text stays to be put right; the scene and its choice are as they were.
    EXPECT_EQ(control<QComboBox>(dlg::IDC_COLOUR_QUANTITY)->currentText(), c.quantity);
    EXPECT_EQ(scene().colouring, colouring);
    EXPECT_EQ(scene().colourChoice.quantity->source, "c_pe");
    EXPECT_FALSE(scene().colourChoice.range);
  }
  app->view()->grab();
  EXPECT_EQ(app->view()->picture().renders(), renders);
}

TEST_F(ColourByTest, NoneRestoresTheSpeciesColoursTheQuantityHidWhileSet) {
  const Picture before = windowPicture(app->view()->size());
  typeQuantity("c_pe");
  // A species colour edited meanwhile (as the atom dialog does): the quantity still wins.
  scene().fillR[0] = 17;
  scene().fillG[0] = 34;
  scene().fillB[0] = 51;
  send(cmd::ID_REDRAW);
  EXPECT_EQ(fills(windowPicture(app->view()->size()))[0], mapColour(ColourMap::Viridis, 0.0));
  typeQuantity("none");
  EXPECT_FALSE(scene().colouring);
  EXPECT_FALSE(scene().colourChoice.quantity);
  const Picture after = windowPicture(app->view()->size());
  EXPECT_TRUE(after.atomFill.empty());
  EXPECT_FALSE(after.legend);
  std::vector<Colour> expected = fills(before);
  expected[0] = expected[2] = rgbColour(17, 34, 51);  // atoms 1 and 3 are of the edited species
  EXPECT_EQ(fills(after), expected);
  EXPECT_EQ(fills(before)[1], fills(after)[1]);
}

TEST_F(ColourByTest, FramesKeepTheFirstFramesRangeSoThatTheirColoursCompare) {
  typeQuantity("c_pe");
  EXPECT_NE(dlg.message().find("kept"), std::string::npos) << dlg.message();
  send(cmd::ID_FRAME_NEXT);
  ASSERT_EQ(app->document()->trajectory().current(), 1u);
  // Frame 2: c_pe -6, 0, -2.5, -2 over frame 1's -3..-1: the first two at the ends.
  const Picture p = windowPicture(app->view()->size());
  const std::vector<Colour> expected = {mapColour(ColourMap::Viridis, 0.0), mapColour(ColourMap::Viridis, 1.0),
                                        mapColour(ColourMap::Viridis, 0.25), mapColour(ColourMap::Viridis, 0.5)};
  EXPECT_EQ(fills(p), expected);
  ASSERT_TRUE(p.legend);
  EXPECT_EQ(p.legend->texts[1].text, "-3");
  EXPECT_EQ(p.legend->texts[2].text, "-1");
  // Back at frame 1 and on: the same range. Another quantity takes the frame shown's.
  send(cmd::ID_FRAME_PREVIOUS);
  send(cmd::ID_FRAME_NEXT);
  EXPECT_EQ(windowPicture(app->view()->size()).legend->texts[1].text, "-3");
  typeQuantity("x");
  send(cmd::ID_FRAME_PREVIOUS);
  const Picture x = windowPicture(app->view()->size());
  ASSERT_TRUE(x.legend);
  EXPECT_EQ(x.legend->texts[1].text, "1");
  EXPECT_EQ(x.legend->texts[2].text, "6");
  // A file without the quantity: back to the species' colours, said.
  typeQuantity("c_pe");
  openFourAtoms();
  EXPECT_FALSE(scene().colouring);
  EXPECT_FALSE(scene().colourChoice.quantity);
  EXPECT_NE(status().find("Colour by c_pe: "), std::string::npos) << status();
  EXPECT_EQ(control<QComboBox>(dlg::IDC_COLOUR_QUANTITY)->currentText(), "none");
}

}  // namespace
