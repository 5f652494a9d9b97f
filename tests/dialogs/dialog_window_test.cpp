// Building dialog windows from their templates: controls at their dialog-unit
// rectangles, readable texts, hidden buttons, tool windows that are never modal.

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>

#include "dialogs/dialog_placement.h"
#include "dialogs/dialog_units.h"
#include "dialog_fixture.h"

namespace {

// Records what the controls report.
struct EventLog : DialogEvents {
  // Ids in the order of arrival, repeats included, so a test can check both the order and the
  // number of reports.
  std::vector<int> commands;
  void onCommand(int id) override { commands.push_back(id); }
  void onScroll(int, bool) override {}
  void onSelectionChange(int) override {}
};

TEST(DialogUnits, RoundToNearestPixel) {
  struct Case {
    int units, base, divisor, pixels;
  };
  // The result is units * base / divisor with halves rounded away from zero: 5 * 7 / 4 = 8.75
  // gives 9, 1 * 6 / 4 = 1.5 gives 2 and -1.5 gives -2. A divisor of 0 gives 0 instead of a
  // division.
  const Case cases[] = {
      {4, 7, 4, 7}, {5, 7, 4, 9}, {1, 6, 4, 2}, {3, 6, 8, 2}, {1, 6, 8, 1}, {-1, 6, 4, -2}, {0, 7, 4, 0}, {8, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.units << " * " << c.base << " / " << c.divisor);
    EXPECT_EQ(dluToPixels(c.units, c.base, c.divisor), c.pixels);
  }
  // Horizontal values use base 6 over 4 and vertical ones base 12 over 8: 5 gives 7.5, so 8; 500
  // gives 750; 361 gives 541.5, so 542; 191 gives 286.5, so 287. Width and height are rounded on
  // their own, not taken from rounded edges.
  const QRect r = dialogRectToPixels(5, 500, 361, 191, {6, 12});
  EXPECT_EQ(r, QRect(8, 750, 542, 287));
}

TEST(DialogPlacement, KeepsTheWholeFrameOnScreen) {
  const QRect screen(0, 0, 1280, 1024);
  EXPECT_EQ(keepOnScreen({100, 200}, {300, 200}, screen), QPoint(100, 200));   // fits: the template position
  // The far edges would be at 1400 and 1100, so the corner moves back to 1280 - 300 = 980 and 1024
  // - 200 = 824.
  EXPECT_EQ(keepOnScreen({1100, 900}, {300, 200}, screen), QPoint(980, 824));  // pulled back in
  EXPECT_EQ(keepOnScreen({-50, -10}, {300, 200}, screen), QPoint(0, 0));
  EXPECT_EQ(keepOnScreen({10, 10}, {2000, 2000}, screen), QPoint(0, 0));  // too big: top-left wins
}

TEST(DialogPlacement, StandsClearOfTheOtherDialogsAndTheStatusBarWhereTheScreenHasRoom) {
  // A 1366 x 768 screen with a square main window at the left: its picture (view) and
  // status bar, and an atom dialog beside it.
  const QRect screen(0, 0, 1366, 768);
  const QRect picture(0, 50, 576, 560), statusBar(0, 610, 576, 22), atomDialog(600, 0, 260, 560);
  struct Case {
    const char* what;
    QPoint wanted;
    QSize size;
    // The first list outranks the second. When both cannot stay free, the dialog may cover a
    // ratherClear area but still avoids the mustClear ones.
    std::vector<QRect> mustClear, ratherClear;
    QPoint placed;
    // True as long as the mustClear areas stay free, even if a ratherClear one is covered.
    bool clear;
  };
  // In the third row y = 900 is pulled up to 768 - 330 = 438, where the dialog would hit the
  // status bar, so it goes to x = 576, the picture's right edge. In the fourth row the atom dialog
  // takes that place, and right of it 860 + 550 passes 1366. The dialog then covers the picture
  // and ends where the status bar begins: 610 - 330 = 280.
  const Case cases[] = {
      {"on screen and clear: the template position, picture or not",
       {600, 40},
       {260, 520},
       {},
       {picture},
       {600, 40},
       true},
      {"over another dialog: beside it", {600, 40}, {260, 520}, {QRect(600, 300, 250, 230)}, {}, {850, 40}, true},
      {"below the screen: beside the picture", {8, 900}, {550, 330}, {statusBar}, {picture}, {576, 438}, true},
      {"no room beside the picture: over it, above the status bar",
       {8, 900},
       {550, 330},
       {statusBar, atomDialog},
       {picture},
       {8, 280},
       true},
      {"no room at all: only kept on screen", {8, 900}, {550, 330}, {screen}, {}, {8, 438}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Placement p = placeClear(c.wanted, c.size, screen, c.mustClear, c.ratherClear);
    EXPECT_EQ(p.at, c.placed) << p.at.x() << ", " << p.at.y();
    EXPECT_EQ(p.clear, c.clear);
  }
}

class DialogWindowTest : public ::testing::TestWithParam<const dlg::DialogTemplate*> {
 protected:
  // Qt needs an application object before the first widget is constructed, and each test of this
  // suite builds a window.
  void SetUp() override { testApplication(); }
};

TEST_P(DialogWindowTest, EveryControlStandsAtItsTemplateRectangle) {
  const dlg::DialogTemplate& t = *GetParam();
  QWidget owner;
  EventLog log;
  DialogWindow window(t, log, &owner);
  // Taken from the window's own font, so the expected rectangles follow whatever font the machine
  // provides.
  const DialogBaseUnits base = dialogBaseUnits(window.font());
  // A base of at least 4 by 8 makes every dialog unit at least one pixel in both directions.
  ASSERT_GT(base.x, 3);
  ASSERT_GT(base.y, 7);
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(t.caption));
  EXPECT_EQ(window.size(), dialogRectToPixels(0, 0, t.width, t.height, base).size());
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
  EXPECT_FALSE(window.isModal());
  EXPECT_EQ(window.parentWidget(), &owner);

  for (const dlg::ControlTemplate& c : t.controls) {
    SCOPED_TRACE(testing::Message() << "control " << c.id << " \"" << c.text << "\"");
    // Several controls can share this id, so a lookup by id cannot tell them apart. The label
    // count at the end covers the labels among them.
    if (c.id == dlg::IDC_STATIC) continue;
    QWidget* w = window.control(c.id);
    ASSERT_NE(w, nullptr);
    const QRect expected = dialogRectToPixels(c.x, c.y, c.width, c.height, base);
    if (c.kind == dlg::ControlKind::Label || c.kind == dlg::ControlKind::RadioButton ||
        c.kind == dlg::ControlKind::CheckBox) {
      // Left-aligned texts may grow to the right into empty room.
      EXPECT_EQ(w->pos(), expected.topLeft());
      EXPECT_EQ(w->height(), expected.height());
      EXPECT_GE(w->width(), expected.width());
    } else {
      EXPECT_EQ(w->geometry(), expected);
    }
    // isHidden reports the control's own setting. isVisible would be false for every control here,
    // because the window is never shown.
    EXPECT_EQ(w->isHidden(), c.hidden);
    switch (c.kind) {
      case dlg::ControlKind::Label:
      case dlg::ControlKind::LabelCentred: EXPECT_NE(qobject_cast<QLabel*>(w), nullptr); break;
      case dlg::ControlKind::RadioButton: EXPECT_NE(qobject_cast<QRadioButton*>(w), nullptr); break;
      case dlg::ControlKind::CheckBox: EXPECT_NE(qobject_cast<QCheckBox*>(w), nullptr); break;
      case dlg::ControlKind::PushButton: EXPECT_NE(qobject_cast<QPushButton*>(w), nullptr); break;
      case dlg::ControlKind::Edit: EXPECT_NE(qobject_cast<QLineEdit*>(w), nullptr); break;
      case dlg::ControlKind::SliderH:
        ASSERT_NE(qobject_cast<QSlider*>(w), nullptr);
        EXPECT_EQ(qobject_cast<QSlider*>(w)->orientation(), Qt::Horizontal);
        EXPECT_EQ(qobject_cast<QSlider*>(w)->tickPosition(), QSlider::TicksAbove);
        break;
      case dlg::ControlKind::SliderV:
        ASSERT_NE(qobject_cast<QSlider*>(w), nullptr);
        EXPECT_EQ(qobject_cast<QSlider*>(w)->orientation(), Qt::Vertical);
        EXPECT_TRUE(qobject_cast<QSlider*>(w)->invertedAppearance());  // lowest value at the top
        break;
      case dlg::ControlKind::ListBox: EXPECT_NE(qobject_cast<QListWidget*>(w), nullptr); break;
      case dlg::ControlKind::Table: {
        // Its columns are headed by the parts of its text.
        const auto* table = qobject_cast<QTableWidget*>(w);
        ASSERT_NE(table, nullptr);
        const QStringList headers = QString::fromUtf8(c.text).split(QLatin1Char('|'));
        // An assertion, because the loop below uses the column number as an index into headers.
        ASSERT_EQ(table->columnCount(), headers.size());
        for (int k = 0; k < table->columnCount(); ++k) EXPECT_EQ(table->horizontalHeaderItem(k)->text(), headers[k]);
        break;
      }
      case dlg::ControlKind::ComboBox:
      case dlg::ControlKind::DropDownList:
        ASSERT_NE(qobject_cast<QComboBox*>(w), nullptr);
        // Both kinds are a QComboBox; only ComboBox lets the user type a text of their own.
        EXPECT_EQ(qobject_cast<QComboBox*>(w)->isEditable(), c.kind == dlg::ControlKind::ComboBox);
        break;
    }
  }
  // Labels without an id are there too, in template order.
  EXPECT_EQ(window.findChildren<QLabel*>().size(),
            std::count_if(t.controls.begin(), t.controls.end(), [](const dlg::ControlTemplate& c) {
              return c.kind == dlg::ControlKind::Label || c.kind == dlg::ControlKind::LabelCentred;
            }));
}

TEST_P(DialogWindowTest, EveryVisibleTextFitsItsControl) {
  const dlg::DialogTemplate& t = *GetParam();
  QWidget owner;
  EventLog log;
  DialogWindow window(t, log, &owner);
  const QFontMetrics metrics(window.font());
  // Direct children only, so the inner widgets that lists, tables and combo boxes create for
  // themselves are not measured as controls.
  const QList<QWidget*> children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : children) {
    if (w->isHidden()) continue;
    QString text;
    int room = w->width();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      text = button->text();
      if (qobject_cast<QPushButton*>(w) == nullptr) {
        // Radio buttons and check boxes lose their indicator and its spacing.
        QStyleOptionButton option;
        // Gives the option the widget's own state and font, so the style answers the metrics for
        // this very control.
        option.initFrom(w);
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        // The text gets what is left: with a width of 100, an indicator of 13 and a spacing of 6,
        // room falls to 81. The two button kinds have separate metrics, so radio picks the
        // matching pair.
        room -= w->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option,
                                        w) +
                w->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                        &option, w);
      }
    } else {
      // Edits, sliders, lists and the like have no fixed text that must fit.
      continue;
    }
    SCOPED_TRACE(text.toStdString());
    EXPECT_LE(metrics.horizontalAdvance(text), room);
    EXPECT_LE(metrics.height(), w->height() + 2);  // at most a pixel of the descenders clipped each side
  }
}

TEST_P(DialogWindowTest, VisibleControlsOverlapOnlyWhereTheTemplateOverlapsThem) {
  const dlg::DialogTemplate& t = *GetParam();
  QWidget owner;
  EventLog log;
  DialogWindow window(t, log, &owner);
  const QList<QWidget*> children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // The loops pair children[i] with t.controls[i]. Qt lists children in the order they were
  // created, so the pairing holds only if each control makes exactly one direct child.
  ASSERT_EQ(children.size(), static_cast<qsizetype>(t.controls.size()));  // created in template order
  for (size_t i = 0; i < t.controls.size(); ++i) {
    // Starting at i + 1 compares each pair once and never a control with itself.
    for (size_t j = i + 1; j < t.controls.size(); ++j) {
      const dlg::ControlTemplate &a = t.controls[i], &b = t.controls[j];
      if (a.hidden || b.hidden) continue;
      SCOPED_TRACE(testing::Message() << '"' << a.text << "\" " << a.id << " and \"" << b.text << "\" " << b.id);
      // Compared in dialog units, before any rounding or widening. Controls that overlap here may
      // overlap on screen too; for the others, neither rounding nor a label grown to the right may
      // create an overlap.
      const bool templateOverlap = QRect(a.x, a.y, a.width, a.height).intersects(QRect(b.x, b.y, b.width, b.height));
      if (!templateOverlap) {
        EXPECT_FALSE(children[i]->geometry().intersects(children[j]->geometry()));
      }
    }
    // Checked for hidden controls as well, since only the pair check skips them.
    EXPECT_TRUE(window.rect().contains(children[i]->geometry()));
  }
}

TEST_P(DialogWindowTest, EnterAppliesAndEscAsksToCloseWithoutClosing) {
  const dlg::DialogTemplate& t = *GetParam();
  QWidget owner;
  EventLog log;
  DialogWindow window(t, log, &owner);
  // Shown so that the edit can take the focus and the later visibility check means something.
  window.show();
  QLineEdit* edit = window.findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(edit, Qt::Key_Escape);
  window.close();  // the caption's close box
  // Both Enter keys report 1, the apply command; Escape and the close box both report 2, the close
  // request. The log only records them, so nothing acts on the request.
  EXPECT_EQ(log.commands, (std::vector<int>{1, 1, 2, 2}));
  EXPECT_TRUE(window.isVisible());  // only the dialog's own close request may close it
  // The window is still open, so its own close button can be pressed too. It must report the same
  // id as Escape.
  QTest::mouseClick(window.controlAs<QPushButton>(2), Qt::LeftButton);
  EXPECT_EQ(log.commands.back(), 2);
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogWindowTest,
                         testing::Values(&dlg::viewParamTemplate(), &dlg::atomParamTemplate(),
                                         &dlg::backParamTemplate(), &dlg::bondsTemplate(), &dlg::slabTemplate(),
                                         &dlg::colourByTemplate()),
                         [](const testing::TestParamInfo<const dlg::DialogTemplate*>& row) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores. The numeric template id fits, so two templates listed
                           // here must not share one.
                           return std::to_string(row.param->id);
                         });

}  // namespace
