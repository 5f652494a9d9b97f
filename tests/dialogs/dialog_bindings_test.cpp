// Every control a dialog class binds exists in its template as the kind it expects.

#include "dialog_fixture.h"

namespace {

class DialogBindingsTest : public DialogFixture {};

TEST_F(DialogBindingsTest, EveryBoundIdIsAControlOfTheTemplate) {
  dispatch(cmd::ID_OPTION_VIEW_PARAMS);
  dispatch(cmd::ID_OPTION_ATOM_PARAMS);
  dispatch(cmd::ID_OPTION_BACKGROUND_PARAMS);
  dispatch(cmd::ID_VIEW_BONDS_DIALOG);
  dispatch(cmd::ID_VIEW_SLAB_DIALOG);
  dispatch(cmd::ID_VIEW_COLOUR_BY_DIALOG);
  // The view dialog binds the radio button of the orientation on each refresh.
  for (int orientation : {1, 2, 3, -1, -2, -3}) {
    scene().topOrientation = orientation;
    viewParamDlg().refreshControls();
  }
  for (ParamDialog* dialog : std::initializer_list<ParamDialog*>{&viewParamDlg(), &atomParamDlg(), &backParamDlg(),
                                                                 &bondsDlg(), &slabDlg(), &colourByDlg()}) {
    SCOPED_TRACE(dialog->dialogTemplate().caption);
    ASSERT_NE(dialog->window(), nullptr);
    EXPECT_EQ(dialog->unboundIds(), std::vector<int>{});
  }
}

}  // namespace
