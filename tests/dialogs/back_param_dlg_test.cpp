// The background dialog through its real widgets.

#include "dialog_fixture.h"

namespace {

// Exercises the background dialog, which edits two colours held in the scene: the background and
// the cell edges. Each component has an edit and a slider that must agree with the stored value.
// Enter stores the typed edits and a slider stores its own component, each with one redraw,
// whereas the refresh command just reloads the widgets from the scene.
class BackDialogTest : public DialogFixture {
 protected:
  CBackParamDlg& dlg = backParamDlg();

  // Redraws caused by opening are dropped, so the tests count from zero.
  void open() {
    dispatch(cmd::ID_OPTION_BACKGROUND_PARAMS);
    ASSERT_NE(dlg.window(), nullptr);
    redraws = 0;
  }
  EndScrollSlider* slider(int id) { return control<EndScrollSlider>(dlg, id); }
};

TEST_F(BackDialogTest, EnterStoresAsTypedAndRewritesTheEdits) {
  scene().backG = 7;
  open();
  EXPECT_EQ(dlg.window()->windowTitle(), "Back Ground Color");
  EXPECT_EQ(text(dlg, 1040), "255");
  EXPECT_EQ(text(dlg, 1041), "7");
  EXPECT_EQ(slider(1044)->value(), 7);
  EXPECT_EQ(redraws, 0);

  // Typed without Enter; the Enter in 1040 stores it as well, and "green" becomes 0.
  type(dlg, 1041, "green");
  typeAndEnter(dlg, 1040, "300");
  EXPECT_EQ(scene().backR, 300);
  EXPECT_EQ(scene().backG, 0);
  EXPECT_EQ(text(dlg, 1040), "300");
  EXPECT_EQ(text(dlg, 1041), "0");
  // The scene and the edit keep 300, while the slider stops at its end.
  EXPECT_EQ(slider(1043)->value(), 255);
  EXPECT_EQ(slider(1044)->value(), 0);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(scene().backDlgOpen, 1);
}

TEST_F(BackDialogTest, CellColourEditsAndSliders) {
  scene().cellB = 9;
  open();
  EXPECT_EQ(text(dlg, dlg::IDC_CELL_R_EDIT), "0");
  EXPECT_EQ(slider(dlg::IDC_CELL_B_SLIDER)->value(), 9);
  typeAndEnter(dlg, dlg::IDC_CELL_R_EDIT, "200");
  EXPECT_EQ(scene().cellR, 200);
  // The non-default 9 shows that storing the red edit leaves blue as it was.
  EXPECT_EQ(scene().cellB, 9);
  EXPECT_EQ(scene().backR, 255);  // the background stays
  EXPECT_EQ(slider(dlg::IDC_CELL_R_SLIDER)->value(), 200);
  EXPECT_EQ(redraws, 1);
  EndScrollSlider* green = slider(dlg::IDC_CELL_G_SLIDER);
  green->setFocus();
  QTest::keyClick(green, Qt::Key_End);
  EXPECT_EQ(scene().cellG, 255);
  EXPECT_EQ(text(dlg, dlg::IDC_CELL_G_EDIT), "255");
  EXPECT_EQ(redraws, 2);
}

TEST_F(BackDialogTest, SliderReleaseStoresItsComponentOnly) {
  open();
  type(dlg, 1040, "12");  // stays unapplied
  // The callback expects the old 255 and no redraw while the drag is under way.
  const int released = dragSlider(slider(1045), {-60, 0}, [&] {
    EXPECT_EQ(scene().backB, 255);
    EXPECT_EQ(redraws, 0);
  });
  ASSERT_LT(released, 255);
  EXPECT_EQ(scene().backB, released);
  EXPECT_EQ(text(dlg, 1042), QString::number(released));
  // The 12 typed above was not picked up by the slider's store.
  EXPECT_EQ(scene().backR, 255);
  EXPECT_EQ(redraws, 1);

  EndScrollSlider* green = slider(1044);
  green->setFocus();
  QTest::keyClick(green, Qt::Key_Home);
  EXPECT_EQ(scene().backG, 0);
  EXPECT_EQ(redraws, 2);
}

TEST_F(BackDialogTest, InitializeAndTheHiddenRefreshButton) {
  open();
  // Written straight to the scene, so the widgets are stale until the refresh command. The command
  // is sent directly because its button is hidden.
  scene().backR = 1, scene().backG = 2, scene().backB = 3;
  dlg.onCommand(dlg::IDC_BACK_REFRESH);
  EXPECT_EQ(text(dlg, 1040), "1");
  EXPECT_EQ(slider(1045)->value(), 3);
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(control<QPushButton>(dlg, dlg::IDC_BACK_REFRESH)->isHidden());

  // Moves the cell colour off its default of 0, so the reset is seen to cover both colours.
  scene().cellG = 7;
  QTest::mouseClick(control<QPushButton>(dlg, dlg::IDC_INITIALIZE), Qt::LeftButton);
  EXPECT_TRUE(sent(cmd::ID_OPTION_INIT_BACKGROUND));
  for (int id : {1040, 1041, 1042}) EXPECT_EQ(text(dlg, id), "255");
  EXPECT_EQ(scene().cellG, 0);  // black edges
  EXPECT_EQ(text(dlg, dlg::IDC_CELL_G_EDIT), "0");
  for (int id : {1043, 1044, 1045}) EXPECT_EQ(slider(id)->value(), 255);
}

}  // namespace
