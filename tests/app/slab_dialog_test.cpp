// The Slab dialog in the window: the atoms shown in every frame against a count by
// hand, numbers refused with the scene unchanged, the slider moving the slab live, and
// the slab off again.

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/trajectory_session.h"
#include "app/zelto_doc.h"
#include "app_fixture.h"
#include "dialogs/dialog_coordinator.h"
#include "dialogs/dialog_objects.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

using namespace cmd;

namespace {

using Point = std::array<double, 3>;

// 125 atoms on a grid of spacing 1.5 (0 to 6.034 along z), each moved off it a little; frame f
// shifts them all by 0.7 f along x.
std::vector<Point> gridAtoms(int frame) {
  std::vector<Point> atoms;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 5; ++k) {
        const int n = i * 25 + j * 5 + k;
        atoms.push_back(
            {1.5 * i + 0.7 * frame + 0.013 * (n % 7), 1.5 * j + 0.011 * (n % 5), 1.5 * k + 0.017 * (n % 3)});
      }
  return atoms;
}

std::string gridFrames(int frames) {
  std::string text;
  char line[96];
  for (int f = 0; f < frames; ++f) {
    text += "125\nProperties=species:S:1:pos:R:3\n";
    for (const Point& p : gridAtoms(f)) {
      std::snprintf(line, sizeof line, "Cu %.17g %.17g %.17g\n", p[0], p[1], p[2]);
      text += line;
    }
  }
  return text;
}

// The atoms within the slab, worked out atom by atom.
std::vector<Point> inSlab(const std::vector<Point>& atoms, Point n, double offset, double width) {
  std::vector<Point> inside;
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (const Point& p : atoms) {
    const double d = (n[0] * p[0] + n[1] * p[1] + n[2] * p[2]) / length;
    if (std::abs(d - offset) <= width / 2) inside.push_back(p);
  }
  return inside;
}

class SlabDialog : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    platform.answerFile(writeFile("grid.extxyz", gridFrames(2)));
    send(ID_FILE_OPEN);
    app->document()->trajectory().waitForIndex();
    ASSERT_EQ(scene().lastAtom, 124);
    send(ID_VIEW_SLAB_DIALOG);
    ASSERT_TRUE(slabDialogOpen());
  }
  template <class T>
  T* control(int id) {
    T* widget = slabDlg().window()->controlAs<T>(id);
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  QLineEdit* edit(int id) { return control<QLineEdit>(id); }
  // Types the five numbers and presses Enter.
  void enter(const char* nx, const char* ny, const char* nz, const char* offset, const char* width) {
    const std::pair<int, const char*> typed[] = {{dlg::IDC_SLAB_NX, nx},
                                                 {dlg::IDC_SLAB_NY, ny},
                                                 {dlg::IDC_SLAB_NZ, nz},
                                                 {dlg::IDC_SLAB_OFFSET, offset},
                                                 {dlg::IDC_SLAB_WIDTH, width}};
    for (const auto& [id, text] : typed) edit(id)->setText(text);
    QTest::keyClick(edit(dlg::IDC_SLAB_WIDTH), Qt::Key_Return);
  }
  std::vector<Point> shown() {
    const SceneState& s = scene();
    std::vector<Point> atoms;
    for (int i = 0; i <= s.lastAtom; ++i) atoms.push_back({s.atomX[i], s.atomY[i], s.atomZ[i]});
    return atoms;
  }
  std::string status() { return app->mainFrame()->statusText().toStdString(); }
};

TEST_F(SlabDialog, TheAtomsWithinTheSlabInEveryFrame) {
  // Off, through the middle of the atoms along z, a fifth of their depth wide.
  EXPECT_FALSE(control<QCheckBox>(dlg::IDC_SLAB_ON)->isChecked());
  EXPECT_EQ(edit(dlg::IDC_SLAB_NZ)->text(), "1");
  double top = 0.0;
  for (const Point& p : gridAtoms(0)) top = std::max(top, p[2]);
  EXPECT_EQ(edit(dlg::IDC_SLAB_OFFSET)->text().toDouble(), top / 2);
  EXPECT_EQ(edit(dlg::IDC_SLAB_WIDTH)->text().toDouble(), top / 5);

  enter("1", "2", "2", "4.5", "1.25");
  EXPECT_TRUE(control<QCheckBox>(dlg::IDC_SLAB_ON)->isChecked());
  const std::vector<Point> first = inSlab(gridAtoms(0), {1, 2, 2}, 4.5, 1.25);
  ASSERT_GT(first.size(), 5u);
  EXPECT_EQ(shown(), first);
  send(ID_FRAME_NEXT);
  EXPECT_EQ(shown(), inSlab(gridAtoms(1), {1, 2, 2}, 4.5, 1.25));
  EXPECT_NE(shown(), first);
  send(ID_FRAME_FIRST);
  EXPECT_EQ(shown(), first);

  // Fit all fits the slab's atoms alone: they fill the picture's edge as a file of them would.
  send(ID_VIEW_FIT_ALL);
  const double slabEdge = scene().screenEdge;
  control<QCheckBox>(dlg::IDC_SLAB_ON)->click();
  EXPECT_EQ(shown(), gridAtoms(0));
  send(ID_VIEW_FIT_ALL);
  EXPECT_GT(scene().screenEdge, slabEdge);
  control<QCheckBox>(dlg::IDC_SLAB_ON)->click();  // on again with the numbers typed
  EXPECT_EQ(shown(), first);

  // Between two layers: no atom, and the status bar says why.
  enter("0", "0", "1", "0.75", "0.1");
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(status(), "The selection and the slab leave no atom of this frame: the picture is empty.");
}

TEST_F(SlabDialog, WrongNumbersAreRefusedAndChangeNothing) {
  enter("0", "0", "1", "3", "1");
  const std::vector<Point> before = shown();
  ASSERT_EQ(before, inSlab(gridAtoms(0), {0, 0, 1}, 3, 1));
  const struct {
    std::array<const char*, 5> typed;
    const char* status;
  } cases[] = {
      {{"x", "0", "1", "3", "1"}, "The slab's NX wants a number, not 'x'."},
      {{"0", "0", "1", "3,5", "1"}, "The slab's offset wants a number, not '3,5'."},
      {{"0", "0", "1", "3", "inf"}, "The slab's width wants a number, not 'inf'."},
      {{"0", "0", "1", "3", "-1"}, "The slab's width wants a number above zero, not '-1'."},
      {{"0", "0", "0", "3", "1"}, "The slab's normal NX, NY, NZ must not be zero."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    enter(c.typed[0], c.typed[1], c.typed[2], c.typed[3], c.typed[4]);
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(app->document()->trajectory().slab()->offset, 3);
  }
  // Off; then ticked with a wrong number typed, the box unticks again.
  control<QCheckBox>(dlg::IDC_SLAB_ON)->click();
  EXPECT_EQ(shown(), gridAtoms(0));
  control<QCheckBox>(dlg::IDC_SLAB_ON)->click();
  EXPECT_EQ(status(), "The slab's normal NX, NY, NZ must not be zero.");
  EXPECT_FALSE(control<QCheckBox>(dlg::IDC_SLAB_ON)->isChecked());
  EXPECT_EQ(shown(), gridAtoms(0));
}

TEST_F(SlabDialog, TheSliderMovesTheSlabAcrossTheAtomsAsItIsDragged) {
  enter("0", "0", "1", "3", "1");
  QSlider* slider = control<QSlider>(dlg::IDC_SLAB_OFFSET_SLIDER);
  EXPECT_EQ(slider->value(), std::lround(1000 * (3 - 0.0) / 6.034));
  // The far end: the top layer of atoms, z from 6 to 6.034.
  slider->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(edit(dlg::IDC_SLAB_OFFSET)->text(), "6.034");
  EXPECT_EQ(shown(), inSlab(gridAtoms(0), {0, 0, 1}, 6.034, 1));
  EXPECT_EQ(shown().size(), 25u);
  // Off, the slider moves the numbers only.
  control<QCheckBox>(dlg::IDC_SLAB_ON)->click();
  slider->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(edit(dlg::IDC_SLAB_OFFSET)->text(), "0");
  EXPECT_EQ(shown().size(), 125u);
  // Another file: no slab.
  control<QCheckBox>(dlg::IDC_SLAB_ON)->click();
  ASSERT_EQ(shown().size(), 25u);
  platform.answerFile(writeFile("again.extxyz", gridFrames(1)));
  send(ID_FILE_OPEN);
  EXPECT_EQ(shown().size(), 125u);
  EXPECT_FALSE(control<QCheckBox>(dlg::IDC_SLAB_ON)->isChecked());
}

}  // namespace
