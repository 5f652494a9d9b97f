// The atom parameter dialog through its real widgets.

#include <QListWidget>

#include "dialog_fixture.h"

namespace {

// Drives the atom parameter dialog with real mouse and key events and checks three things against
// each other: the widgets, the scene's per-species arrays and the redraw count. Species are stored
// as Si 0, O 1, Al 2 but listed by name, so the entry selected on opening, Al, edits index 2.
// Typed text reaches the scene on Enter, while a slider stores its own component on release. Each
// test calls open() before it touches a control.
class AtomDialogTest : public DialogFixture {
 protected:
  CAtomParamDlg& dlg = atomParamDlg();

  // Zeroing the counter after the window is up makes later counts cover the test's own actions. A
  // failed ASSERT here leaves this helper but not the calling test.
  void open() {
    dispatch(cmd::ID_OPTION_ATOM_PARAMS);
    ASSERT_NE(dlg.window(), nullptr);
    redraws = 0;
  }
  QListWidget* list() { return control<QListWidget>(dlg, 1047); }
  EndScrollSlider* slider(int id) { return control<EndScrollSlider>(dlg, id); }
  QStringList entries() {
    QStringList names;
    for (int i = 0; i < list()->count(); ++i) names << list()->item(i)->text();
    return names;
  }
  QString selected() {
    const auto items = list()->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
  }
  // The entry is scrolled into view before its rectangle is read, since the click lands at
  // viewport coordinates.
  void select(const QString& name) {
    const auto items = list()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    list()->scrollToItem(items.front());
    const QRect r = list()->visualItemRect(items.front());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }
};

TEST_F(AtomDialogTest, SortedListSelectsTheFirstNameAndShowsItsSpecies) {
  SceneState& s = scene();
  // Index 2 is Al, the first name in sorted order. 300 and -4 lie outside the slider range on
  // purpose: the edits show them as stored, the sliders stop at 255 and 0.
  s.fillR[2] = 10, s.fillG[2] = 20, s.fillB[2] = 30, s.lineR[2] = 300, s.lineG[2] = -4, s.lineB[2] = 6;
  s.radiusFactor[2] = 2.0 / 3.0;
  open();
  EXPECT_EQ(dlg.window()->windowTitle(), "Setting Atom Parameters");
  EXPECT_EQ(entries(), (QStringList{"Al", "O", "Si"}));
  EXPECT_EQ(selected(), "Al");
  EXPECT_EQ(text(dlg, 1055), "10");
  EXPECT_EQ(text(dlg, 1056), "20");
  EXPECT_EQ(text(dlg, 1057), "30");
  EXPECT_EQ(text(dlg, 1051), "300");
  EXPECT_EQ(text(dlg, 1052), "-4");
  EXPECT_EQ(text(dlg, 1053), "6");
  EXPECT_EQ(text(dlg, 1054), "0.667");
  EXPECT_EQ(slider(1058)->value(), 10);
  EXPECT_EQ(slider(1048)->value(), 255);  // outside the range: the nearer end
  EXPECT_EQ(slider(1049)->value(), 0);
  for (int id : {1048, 1049, 1050, 1058, 1059, 1060}) {
    EXPECT_EQ(slider(id)->maximum(), 255);
    EXPECT_EQ(slider(id)->tickInterval(), 16);
  }
  EXPECT_EQ(redraws, 0);
  // The edit shows 0.667, but showing the rounded text must not write it back.
  EXPECT_EQ(s.radiusFactor[2], 2.0 / 3.0);

  // Another entry shows its species at once and changes nothing.
  s.fillR[0] = 77;
  select("Si");
  EXPECT_EQ(selected(), "Si");
  EXPECT_EQ(text(dlg, 1055), "77");
  EXPECT_EQ(text(dlg, 1054), "1.");
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(AtomDialogTest, EnterStoresTheSevenEditsOfTheSelectedSpecies) {
  open();
  select("O");
  // These two edits get no Enter of their own; the Enter in 1055 stores them too.
  type(dlg, 1054, "1.23456");
  type(dlg, 1051, "12");
  typeAndEnter(dlg, 1055, "300");
  const SceneState& s = scene();
  EXPECT_EQ(s.fillR[1], 300);
  EXPECT_EQ(s.lineR[1], 12);
  // The full typed value is stored; the three-digit form is for display.
  EXPECT_EQ(s.radiusFactor[1], 1.23456);
  EXPECT_EQ(s.fillR[0], 255);  // the other species are untouched
  EXPECT_EQ(s.fillR[2], 255);
  EXPECT_EQ(text(dlg, 1055), "300");
  EXPECT_EQ(text(dlg, 1054), "1.23");  // rewritten from the stored value
  EXPECT_EQ(slider(1058)->value(), 255);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(scene().atomDlgOpen, 1);

  // Text that is not a number is stored as 0, and the edit is rewritten to match.
  typeAndEnter(dlg, 1056, "green");
  EXPECT_EQ(s.fillG[1], 0);
  EXPECT_EQ(text(dlg, 1056), "0");
}

TEST_F(AtomDialogTest, SliderReleaseStoresOneComponentOnly) {
  open();
  type(dlg, 1054, "3");  // typed radius factor stays unapplied
  // The checks in the callback belong to the drag before release, when the scene must still hold
  // the old value.
  const int released = dragSlider(slider(1058), {-50, 0}, [&] {
    EXPECT_EQ(scene().fillR[2], 255);
    EXPECT_EQ(redraws, 0);
  });
  // 255 is the starting value, so a smaller one is needed to prove that the release stored
  // something.
  ASSERT_LT(released, 255);
  EXPECT_EQ(scene().fillR[2], released);
  EXPECT_EQ(text(dlg, 1055), QString::number(released));
  EXPECT_EQ(scene().radiusFactor[2], 1.0);
  EXPECT_EQ(text(dlg, 1054), "3");
  EXPECT_EQ(redraws, 1);

  EndScrollSlider* lineB = slider(1050);
  lineB->setFocus();
  // A key press on a slider stores and redraws at once, without Enter.
  QTest::keyClick(lineB, Qt::Key_End);
  EXPECT_EQ(scene().lineB[2], 255);
  EXPECT_EQ(text(dlg, 1053), "255");
  EXPECT_EQ(redraws, 2);
}

TEST_F(AtomDialogTest, InitializeResetsAndKeepsTheSelection) {
  open();
  select("Si");
  typeAndEnter(dlg, 1057, "9");
  // Confirms the value has left its default, so the 255 after the reset means something.
  ASSERT_EQ(scene().fillB[0], 9);
  QTest::mouseClick(control<QPushButton>(dlg, dlg::IDC_INITIALIZE), Qt::LeftButton);
  EXPECT_TRUE(sent(cmd::ID_OPTION_INIT_ATOM));
  EXPECT_EQ(scene().fillB[0], 255);
  EXPECT_EQ(selected(), "Si");
  EXPECT_EQ(text(dlg, 1057), "255");
  EXPECT_EQ(slider(1060)->value(), 255);
}

TEST_F(AtomDialogTest, ColourByElementButtonShowsTheNewColours) {
  open();
  select("Si");
  QTest::mouseClick(control<QPushButton>(dlg, dlg::IDC_ELEMENT_COLOURS), Qt::LeftButton);
  EXPECT_TRUE(sent(cmd::ID_OPTION_ELEMENT_COLOURS));
  EXPECT_EQ(scene().fillR[0], 240);  // silicon's colour
  EXPECT_EQ(text(dlg, 1055), "240");
  EXPECT_EQ(text(dlg, 1056), "200");
  EXPECT_EQ(slider(1060)->value(), 160);
}

TEST_F(AtomDialogTest, UnknownNameShowsTheMessageAndChangesNothing) {
  // Lookup returns the storage index, not the list position, and wants an exact match: case and a
  // trailing space both count, as "o" and "Al " below show.
  EXPECT_EQ(CAtomParamDlg::str2n("O"), 1);
  EXPECT_EQ(CAtomParamDlg::str2n("Al"), 2);
  EXPECT_TRUE(messages.empty());
  for (const char* name : {"o", "Al ", "", "Fe"}) {
    SCOPED_TRACE(name);
    // Cleared on each pass so that the single message belongs to this name.
    messages.clear();
    EXPECT_EQ(CAtomParamDlg::str2n(name), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::App);
    EXPECT_EQ(messages[0].text, "Fatal Error in str2n() in AtomParamDlg");
  }

  // A list built while the table is empty has no selection: every operation stops
  // after the message.
  scene().lastSpecies = -1;
  messages.clear();
  open();
  EXPECT_EQ(list()->count(), 0);
  // Opening with nothing to select already reports one message; the Enter below adds the second
  // and leaves fillR[0] at 40.
  EXPECT_EQ(messages.size(), 1u);
  scene().fillR[0] = 40;
  typeAndEnter(dlg, 1055, "99");
  EXPECT_EQ(scene().fillR[0], 40);
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(AtomDialogTest, SpeciesAddedLaterAppearOnlyInANewWindow) {
  open();
  // lastSpecies is the highest used index, not a count, so 3 means four species, with the new name
  // in slot 3.
  std::strcpy(scene().speciesName[3], "C");
  scene().lastSpecies = 3;
  EXPECT_EQ(entries(), (QStringList{"Al", "O", "Si"}));
  // The open list keeps its old entries until this call; afterwards "C" stands between "Al" and
  // "O".
  refreshOpen();
  EXPECT_EQ(entries(), (QStringList{"Al", "C", "O", "Si"}));
  EXPECT_EQ(selected(), "Al");
}

}  // namespace
