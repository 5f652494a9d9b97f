// The view parameter dialog through its real widgets.

#include <QCheckBox>
#include <QRadioButton>

#include "dialog_fixture.h"
#include "model/geometry.h"
#include "model/number_text.h"

namespace {

// Drives the view parameter dialog as a user would and compares three things: the scene's fields,
// what the controls show, and how often the scene was redrawn. Values travel two ways. Opening,
// refreshing and initializing copy the scene into the edits, sliders and buttons; Enter, a
// released slider, a click or IDOK sends the edits' text back to the scene. Widgets are looked up
// by control id, so a test has to open the dialog before it uses slider(), radio() or axes().
class ViewDialogTest : public DialogFixture {
 protected:
  CViewParamDlg& dlg = viewParamDlg();

  // Has to return void, because ASSERT_NE leaves the function with a plain return when it fails.
  void open() {
    // The same command toggles: sent while the dialog is up, it closes it, so call open() only on
    // a closed dialog.
    dispatch(cmd::ID_OPTION_VIEW_PARAMS);
    ASSERT_NE(dlg.window(), nullptr);
    // Zeroed after opening, so that a test counts only the redraws its own actions cause.
    redraws = 0;
  }
  EndScrollSlider* slider(int id) { return control<EndScrollSlider>(dlg, id); }
  QRadioButton* radio(int id) { return control<QRadioButton>(dlg, id); }
  QCheckBox* axes() { return control<QCheckBox>(dlg, 1006); }
  // Returns the checked ids in list order, so comparing with a single id also proves that the
  // other five are off.
  std::vector<int> checkedRadios() {
    std::vector<int> ids;
    for (int id : {1001, 1002, 1003, 1007, 1008, 1009})
      if (radio(id)->isChecked()) ids.push_back(id);
    return ids;
  }
};

TEST_F(ViewDialogTest, OpeningShowsTheSceneWithoutApplyingIt) {
  // 2/3 cannot survive a trip through its text, 0.667, so an unwanted apply would show up as a
  // changed value.
  scene().eyeDistance = 2.0 / 3.0;
  const double radius = scene().atomRadius;  // 7 x 0.1, just above 0.7
  // Dispatched directly instead of through open(), which would zero redraws and hide one caused by
  // opening.
  dispatch(cmd::ID_OPTION_VIEW_PARAMS);
  ASSERT_NE(dlg.window(), nullptr);
  EXPECT_EQ(scene().viewDlgOpen, 1);
  EXPECT_TRUE(dlg.window()->isVisible());
  EXPECT_EQ(dlg.window()->windowTitle(), "Setting View Parameters. ( globe-like moving )");

  EXPECT_EQ(text(dlg, 1024), "75");
  EXPECT_EQ(text(dlg, 1025), "5");
  EXPECT_EQ(text(dlg, 1028), "50");
  EXPECT_EQ(text(dlg, 1026), "0.667");
  EXPECT_EQ(text(dlg, 1027), "0.7");
  // Real-valued fields keep a trailing point on whole numbers, while the integer fields above show
  // none.
  EXPECT_EQ(text(dlg, 1032), "1.");
  EXPECT_EQ(text(dlg, 1033), "2.");
  EXPECT_EQ(text(dlg, 1034), "0.");
  EXPECT_EQ(text(dlg, 1038), "2.");
  EXPECT_EQ(slider(1037)->value(), 75);
  EXPECT_EQ(slider(1022)->value(), 5);
  EXPECT_EQ(slider(1021)->value(), 50);
  EXPECT_EQ(slider(1037)->minimum(), 0);
  EXPECT_EQ(slider(1037)->maximum(), 180);
  EXPECT_EQ(slider(1022)->minimum(), -180);
  EXPECT_EQ(slider(1022)->maximum(), 180);
  EXPECT_EQ(slider(1022)->tickInterval(), 30);
  EXPECT_EQ(slider(1021)->minimum(), 10);
  EXPECT_EQ(slider(1021)->maximum(), 100);
  EXPECT_EQ(slider(1021)->tickInterval(), 10);
  EXPECT_EQ(checkedRadios(), std::vector<int>{1003});
  EXPECT_FALSE(axes()->isChecked());

  // Filling the controls applied nothing: the doubles keep their full precision.
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(scene().eyeDistance, 2.0 / 3.0);
  EXPECT_EQ(scene().atomRadius, radius);
}

TEST_F(ViewDialogTest, EnterAppliesEveryFieldThroughItsTextAndNeverCloses) {
  scene().eyeDistance = 2.0 / 3.0;
  open();
  // Text without a leading number reads as 0, and the slider follows.
  typeAndEnter(dlg, 1024, "abc");
  EXPECT_EQ(scene().phi, 0);
  EXPECT_EQ(slider(1037)->value(), 0);
  EXPECT_EQ(text(dlg, 1024), "abc");  // OnOK leaves the edits as typed
  // Only phi was typed, yet eyeDistance drops from 2/3 to 0.667: Enter reads the untouched edits
  // too.
  EXPECT_EQ(scene().eyeDistance, readNumberText("0.667"));
  EXPECT_EQ(scene().atomRadius, 0.7);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(scene().viewDlgOpen, 1);
  EXPECT_TRUE(dlg.window()->isVisible());

  // 150 lies past the slider's maximum of 100, so the slider stops there while the scene keeps
  // 150.
  typeAndEnter(dlg, 1028, "150");
  EXPECT_EQ(scene().zoom, 150);  // stored as typed
  EXPECT_EQ(slider(1021)->value(), 100);
  // Leading blanks are skipped, d introduces an exponent as e does, and reading stops at the x:
  // -2.5 x 10 = -25.
  typeAndEnter(dlg, 1032, " -2.5d1xyz");
  EXPECT_EQ(scene().centerX, -25.0);
  EXPECT_EQ(redraws, 3);
}

TEST_F(ViewDialogTest, SliderAppliesOnceWhenLetGo) {
  open();
  type(dlg, 1027, "0.5");  // typed, not applied
  // The lambda runs while the slider is still held: it has moved, but neither scene nor text has
  // followed.
  const int released = dragSlider(slider(1022), {40, 0}, [&] {
    EXPECT_NE(slider(1022)->value(), 5);
    EXPECT_EQ(scene().theta, 5);
    EXPECT_EQ(text(dlg, 1025), "5");
    EXPECT_EQ(redraws, 0);
  });
  EXPECT_EQ(scene().theta, released);
  EXPECT_EQ(text(dlg, 1025), QString::number(released));
  EXPECT_EQ(scene().atomRadius, 0.5);  // the apply reads every edit
  EXPECT_EQ(redraws, 1);
}

TEST_F(ViewDialogTest, KeyboardStepsApplyWhenTheKeyIsReleased) {
  open();
  EndScrollSlider* phi = slider(1037);
  phi->setFocus();
  QTest::keyPress(phi, Qt::Key_Down);  // down the vertical slider: larger phi
  EXPECT_EQ(phi->value(), 76);
  EXPECT_EQ(scene().phi, 75);
  EXPECT_EQ(redraws, 0);
  // The release, not the value change, triggers the apply.
  QTest::keyRelease(phi, Qt::Key_Down);
  EXPECT_EQ(scene().phi, 76);
  EXPECT_EQ(text(dlg, 1024), "76");
  EXPECT_EQ(redraws, 1);

  EndScrollSlider* zoom = slider(1021);
  zoom->setFocus();
  // The range 10 to 100 spans 90, a fifth of that is 18, and 50 + 18 = 68.
  QTest::keyClick(zoom, Qt::Key_PageUp);  // a page is a fifth of the range
  EXPECT_EQ(scene().zoom, 68);
  QTest::keyClick(zoom, Qt::Key_Shift);  // not a scroll key
  EXPECT_EQ(redraws, 2);
}

TEST_F(ViewDialogTest, RadioButtonsAndCheckBoxApplyTheWholeDialog) {
  open();
  type(dlg, 1027, "0.25");
  const std::vector<double> before(&scene().rot[0][0], &scene().rot[0][0] + 9);
  QTest::mouseClick(radio(1001), Qt::LeftButton);
  EXPECT_EQ(scene().topOrientation, 1);
  EXPECT_EQ(checkedRadios(), std::vector<int>{1001});
  EXPECT_EQ(scene().atomRadius, 0.25);
  // The geometry was recomputed for the new orientation.
  const std::vector<double> after(&scene().rot[0][0], &scene().rot[0][0] + 9);
  EXPECT_NE(after, before);
  // A second run that changes nothing proves the click had already brought rot up to date.
  updateGeometry();
  EXPECT_EQ(std::vector<double>(&scene().rot[0][0], &scene().rot[0][0] + 9), after);
  EXPECT_EQ(redraws, 1);

  type(dlg, 1038, "7");
  QTest::mouseClick(axes(), Qt::LeftButton);
  EXPECT_EQ(scene().showAxes, 1);
  EXPECT_EQ(scene().screenEdge, 7.0);
  QTest::mouseClick(axes(), Qt::LeftButton);
  EXPECT_EQ(scene().showAxes, 0);
  EXPECT_EQ(redraws, 3);
}

TEST_F(ViewDialogTest, RefreshAndApplyCommandsFromOutside) {
  open();
  scene().topOrientation = 5;  // not one of the six: the buttons stay as they are
  scene().phi = 120;
  // Below the slider's minimum of 10, so text and slider disagree after the refresh.
  scene().zoom = 5;
  sendToViewDialog(dlg::IDC_VIEW_REFRESH);
  EXPECT_EQ(text(dlg, 1024), "120");
  EXPECT_EQ(slider(1037)->value(), 120);
  EXPECT_EQ(slider(1021)->value(), 10);
  EXPECT_EQ(checkedRadios(), std::vector<int>{1003});
  EXPECT_EQ(redraws, 0);
  sendToViewDialog(dlg::IDOK);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(scene().topOrientation, 5);  // OnOK never reads the radio buttons
  // Still 5 and not 10, since the apply reads the edit and not the slider.
  EXPECT_EQ(scene().zoom, 5);

  dispatch(cmd::ID_OPTION_VIEW_PARAMS);
  ASSERT_EQ(dlg.window(), nullptr);
  sendToViewDialog(dlg::IDOK);  // closed: nothing happens
  EXPECT_EQ(redraws, 1);
}

TEST_F(ViewDialogTest, InitializeShowsTheInitialValues) {
  open();
  typeAndEnter(dlg, 1024, "10");
  QTest::mouseClick(radio(1008), Qt::LeftButton);
  QTest::mouseClick(axes(), Qt::LeftButton);
  // Makes sure there is a changed orientation to reset, or the checks after the button would prove
  // nothing.
  ASSERT_EQ(scene().topOrientation, -2);
  QTest::mouseClick(control<QPushButton>(dlg, dlg::IDC_INITIALIZE), Qt::LeftButton);
  EXPECT_TRUE(sent(cmd::ID_OPTION_INIT_VIEW));
  EXPECT_EQ(scene().phi, 75);
  EXPECT_EQ(scene().topOrientation, 3);
  EXPECT_EQ(text(dlg, 1024), "75");
  EXPECT_EQ(slider(1037)->value(), 75);
  EXPECT_EQ(checkedRadios(), std::vector<int>{1003});
  EXPECT_FALSE(axes()->isChecked());
}

}  // namespace
