// The Bonds dialog through its real widgets: the stick radius, the table of species
// pairs with the user's lengths and the elements' rule beside them, and what is refused.

#include <QCheckBox>
#include <QTableWidget>

#include "dialog_fixture.h"
#include "model/scene_bonds.h"

namespace {

class BondsDialogTest : public DialogFixture {
 protected:
  CBondsDlg& dlg = bondsDlg();

  void open() {
    shellHooks().showStatus = [this](const std::string& text) { statuses.push_back(text); };
    dispatch(cmd::ID_VIEW_BONDS_DIALOG);
    ASSERT_NE(dlg.window(), nullptr);
    commands.clear();
  }
  std::vector<std::string> statuses;
  QTableWidget* table() { return control<QTableWidget>(dlg, dlg::IDC_BOND_LENGTHS); }
  // The row of a pair (either order), or -1.
  int rowOf(const QString& a, const QString& b) {
    for (int row = 0; row < table()->rowCount(); ++row) {
      const QString first = table()->item(row, 0)->text(), second = table()->item(row, 1)->text();
      if ((first == a && second == b) || (first == b && second == a)) return row;
    }
    return -1;
  }
  // Types into a length cell as the user would: its editor opened, text typed, Enter.
  void typeLength(int row, const QString& typed) {
    QTableWidget* t = table();
    t->setFocus();
    t->setCurrentCell(row, 2);
    t->editItem(t->item(row, 2));
    auto* editor = t->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the table commits the edit from its event queue
    flushDeletes();                     // and lets go of its editor
  }
};

TEST_F(BondsDialogTest, TheTableListsEveryPairWithTheElementsRuleBesideIt) {
  scene().bondLengths = {{"O", "Si", 1.9}, {"Xx", "Si", 3.0}};
  open();
  EXPECT_EQ(dlg.window()->windowTitle(), "Bonds");
  EXPECT_EQ(text(dlg, dlg::IDC_BOND_RADIUS_EDIT), "0.15");
  // Si, O and Al: six pairs, each once.
  ASSERT_EQ(table()->rowCount(), 6);
  struct Row {
    const char *a, *b, *length, *rule;
  };
  // The rule: covalent radii (Si 1.11, O 0.66, Al 1.21) and 0.45.
  for (const Row& r : {Row{"Si", "O", "1.9", "2.22"}, Row{"Si", "Si", "", "2.67"}, Row{"Al", "O", "", "2.32"}}) {
    SCOPED_TRACE(std::string(r.a) + "-" + r.b);
    const int row = rowOf(r.a, r.b);
    ASSERT_GE(row, 0);
    EXPECT_EQ(table()->item(row, 2)->text(), r.length);
    EXPECT_EQ(table()->item(row, 3)->text(), r.rule);
  }
}

TEST_F(BondsDialogTest, LengthsTypedAreTheSessionsAndFoundAgain) {
  scene().bondLengths = {{"Xx", "Si", 3.0}};
  open();
  const int siAl = rowOf("Si", "Al");
  typeLength(siAl, "2.5");
  EXPECT_EQ(scene().bondLengths, (std::vector<BondLength>{{"Xx", "Si", 3.0}, {"Si", "Al", 2.5}}));
  EXPECT_TRUE(sent(cmd::ID_VIEW_FIND_BONDS));

  struct Case {
    const char* typed;
    const char* shown;  // what the cell shows afterwards
    std::optional<double> kept;
    bool findsAgain;
  };
  const Case cases[] = {
      {"2.75", "2.75", 2.75, true},
      {"-1", "2.75", 2.75, false},    // refused: the length before it stays
      {"long", "2.75", 2.75, false},  // refused
      {"", "", std::nullopt, true},   // empty: the elements' rule again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    commands.clear();
    statuses.clear();
    typeLength(siAl, c.typed);
    EXPECT_EQ(pairBondLength(scene().bondLengths, "Al", "Si"), c.kept);
    EXPECT_EQ(table()->item(siAl, 2)->text(), c.shown);
    EXPECT_EQ(sent(cmd::ID_VIEW_FIND_BONDS), c.findsAgain);
    // A refusal says why.
    EXPECT_EQ(statuses.size(), c.kept && !c.findsAgain ? 1u : 0u);
  }
  // Lengths of species this file does not have stay.
  EXPECT_EQ(scene().bondLengths, (std::vector<BondLength>{{"Xx", "Si", 3.0}}));
}

TEST_F(BondsDialogTest, TheRadiusAppliesOnEnterAndInitializeRestoresTheDefaults) {
  open();
  typeAndEnter(dlg, dlg::IDC_BOND_RADIUS_EDIT, "0.4");
  EXPECT_EQ(scene().bondRadius, 0.4);
  EXPECT_EQ(redraws, 1);
  for (const char* refused : {"0", "thick", "-2"}) {
    typeAndEnter(dlg, dlg::IDC_BOND_RADIUS_EDIT, refused);
    EXPECT_EQ(scene().bondRadius, 0.4) << refused;
    EXPECT_EQ(text(dlg, dlg::IDC_BOND_RADIUS_EDIT), "0.4") << refused;
  }
  EXPECT_EQ(statuses.size(), 3u);
  EXPECT_EQ(redraws, 1);

  scene().bondLengths = {{"O", "Si", 1.9}};
  commands.clear();
  control<QPushButton>(dlg, dlg::IDC_INITIALIZE)->click();
  EXPECT_EQ(scene().bondRadius, kDefaultBondRadius);
  EXPECT_TRUE(scene().bondLengths.empty());
  EXPECT_TRUE(sent(cmd::ID_VIEW_FIND_BONDS));
  EXPECT_EQ(text(dlg, dlg::IDC_BOND_RADIUS_EDIT), "0.15");
  EXPECT_EQ(table()->item(rowOf("Si", "O"), 2)->text(), "");

  control<QCheckBox>(dlg, dlg::IDC_SHOW_BONDS)->click();
  EXPECT_TRUE(sent(cmd::ID_VIEW_SHOW_BONDS));
  dispatch(cmd::ID_VIEW_BONDS_DIALOG);  // its command closes it
  EXPECT_FALSE(bondsDialogOpen());
}

}  // namespace
