// The status bar: a long message shown whole or named whole in its tool tip, never under
// the frame position or the key boxes; the key boxes follow the lock keys.

#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include "app/status_panes.h"
#include "app/zelto_view.h"
#include "app_fixture.h"

namespace {

class StatusPanesTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    frame = app->mainFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  }

  // The status bar's label that shows text, nullptr when none does.
  QLabel* labelShowing(const QString& text) const {
    for (QLabel* label : frame->statusBar()->findChildren<QLabel*>())
      if (label->isVisible() && label->text() == text) return label;
    return nullptr;
  }

  void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  CMainFrame* frame = nullptr;
};

TEST_F(StatusPanesTest, ALongMessageTakesTheKeyBoxesRoomAndIsNeverHidden) {
  StatusPanes& panes = frame->statusPanes();
  panes.setFramePosition(QStringLiteral("Frame 12 of 100"));
  const QString measure = QStringLiteral("Atoms 12 (O) and 15 (H): distance 0.957; atoms 15 (H) and 16 (O): 1.83");
  const QString tooLong = measure + measure + measure + measure;
  struct Case {
    const char* what;
    QString text;
    bool keysShown;
  };
  for (const Case& c : {Case{"short", QStringLiteral("Fit all atoms."), true}, Case{"long", measure, false},
                        Case{"too long for the whole bar", tooLong, false}, Case{"short again", "Ready", true}}) {
    SCOPED_TRACE(c.what);
    frame->view()->showStatus(c.text.toStdString());
    settle();
    EXPECT_EQ(frame->statusText(), c.text);  // whole, however much the pane shows
    for (QLabel* key : panes.keyBoxes()) EXPECT_EQ(key->isVisible(), c.keysShown);
    const QString shown = panes.shownMessage();
    QLabel* message = labelShowing(shown);
    ASSERT_NE(message, nullptr);
    if (shown == c.text) {
      EXPECT_TRUE(message->toolTip().isEmpty());
      EXPECT_GE(message->contentsRect().width(), message->fontMetrics().horizontalAdvance(c.text));
    } else {
      EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
      EXPECT_EQ(message->toolTip(), c.text);
    }
    // The pane ends before the frame position begins.
    QLabel* position = labelShowing(QStringLiteral("Frame 12 of 100"));
    ASSERT_NE(position, nullptr);
    EXPECT_LT(message->geometry().right(), position->geometry().left());
  }
  // At this window's width the measure fits once the key boxes stepped aside.
  frame->view()->showStatus(measure.toStdString());
  settle();
  EXPECT_EQ(panes.shownMessage(), measure) << "bar " << frame->statusBar()->width();
}

TEST_F(StatusPanesTest, KeyBoxesFollowTheLockKeys) {
  struct Case {
    const char* what;
    std::optional<KeyLocks> locks;
    QStringList texts;
    bool enabled;
  };
  const Case cases[] = {
      {"all off", KeyLocks{}, {"", "", ""}, true},
      {"caps lock", KeyLocks{true, false, false}, {"CAP", "", ""}, true},
      {"num and scroll lock", KeyLocks{false, true, true}, {"", "NUM", "SCRL"}, true},
      {"not known here", std::nullopt, {"CAP", "NUM", "SCRL"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.locks = c.locks;
    frame->updateCommandUi();  // as the idle timer does
    QStringList texts;
    for (QLabel* key : frame->statusPanes().keyBoxes()) {
      texts << key->text();
      EXPECT_EQ(key->isEnabled(), c.enabled);
    }
    EXPECT_EQ(texts, c.texts);
  }
  // The idle timer alone brings a change in.
  platform.locks = KeyLocks{true, true, false};
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->statusPanes().keyBoxes()[1]->text() == "NUM"; }, 2000));
}

}  // namespace
