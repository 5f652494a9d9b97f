// The main window: square client area, menus, toolbar, status bar, help.

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <QToolBar>

#include "app/about_dialog.h"
#include "app/help_command.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

using MainFrameTest = AppFixture;

// The client area is what remains of the frame below the menu bar. The toolbars and status bar lie
// inside it, so a square client area leaves the view itself wider than tall.
TEST_F(MainFrameTest, ClientAreaStaysSquare) {
  CMainFrame* frame = app->mainFrame();
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->clientAreaSize().width(), frame->clientAreaSize().height()) << "at start-up";
  struct SizeCase {
    int width, height;
  };
  // One size is limited by its height, one by its width, and the last is square outside but not
  // inside, because the menu bar takes part of its height.
  for (const SizeCase c : {SizeCase{700, 500}, SizeCase{400, 650}, SizeCase{520, 520}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    frame->resize(c.width, c.height);
    // One pass delivers the size asked for. Making the client area square resizes the frame again,
    // and the second pass lets that follow-up settle before anything is measured.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QSize client = frame->clientAreaSize();
    EXPECT_EQ(client.width(), client.height());
    // The larger dimension shrank to the smaller one.
    const int menu = frame->height() - client.height();
    // The menu height is taken from the settled frame, but the limits come from the size asked
    // for. With a menu bar of 22 pixels, 700x500 gives min(700, 478) = 478, 400x650 gives min(400,
    // 628) = 400, and 520x520 gives 498.
    EXPECT_EQ(client.width(), std::min(c.width, c.height - menu));
    // The view is wider than tall by the height of the toolbar and status bar.
    EXPECT_EQ(frame->view()->width(), client.width());
    EXPECT_LT(frame->view()->height(), client.height());
  }
  EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Compares whole menus as lists, with "-" for a separator, so an item added, moved or reworded
// fails here. The text after a tab is only the key shown beside the item; it binds nothing.
TEST_F(MainFrameTest, MenuBarTextsAndOrder) {
  const QList<QAction*> bar = app->mainFrame()->menuBar()->actions();
  // Must stop the test on failure: the fixed indices below, up to 6, would otherwise run past the
  // end of the list.
  ASSERT_EQ(bar.size(), 7);
  EXPECT_EQ(bar[0]->text(), "&File");
  EXPECT_EQ(bar[4]->text(), "Fr&ame");
  EXPECT_EQ(bar[5]->text(), "&Redraw");
  // Redraw sits in the bar as a command of its own, so it has no submenu to walk as the entries
  // around it do.
  EXPECT_EQ(bar[5]->menu(), nullptr);
  EXPECT_TRUE(bar[5]->icon().isNull());
  QStringList file;
  for (QAction* a : bar[0]->menu()->actions()) file << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(file, (QStringList{"&Open data file \tCtrl+O", "&Close data file\tCtrl+N", "-", "&Read param...\tCtrl+R",
                               "&Write param...\tCtrl+W", "-", "&Print...", "Print Pre&view", "Print &Setup...", "-",
                               "Recent &files", "-", "E&xit\tCtrl+X"}));
  QStringList help;
  QStringList frames;
  for (QAction* a : bar[4]->menu()->actions()) frames << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(frames, (QStringList{"&Next frame\tPgDn", "&Previous frame\tPgUp", "&First frame\tHome", "&Last frame\tEnd",
                                 "&Go to frame...\tCtrl+G", "-", "P&lay/Pause\tSpace", "Frames per &second..."}));
  for (QAction* a : bar[6]->menu()->actions()) help << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(help, (QStringList{"How to use...", "-", "&About Zelto..."}));
  // Menu items carry no key of their own: the accelerator table decides what keys do.
  EXPECT_TRUE(app->mainFrame()->commandAction(ID_FILE_CLOSE)->shortcut().isEmpty());
}

// Checks the toolbar in the order drawn. Tooltips and status tips are separate texts: the copy
// button has a short tooltip and a longer prompt for the status bar.
TEST_F(MainFrameTest, ToolbarButtonsPromptsAndStatusBar) {
  CMainFrame* frame = app->mainFrame();
  QStringList tips;
  for (QAction* a : frame->toolBar()->actions()) {
    if (a->isSeparator()) {
      tips << "-";
      continue;
    }
    // An icon without any sizes yields an invalid QSize from value(0), so a missing image fails
    // the comparison instead of reading past an empty list.
    EXPECT_EQ(a->icon().availableSizes().value(0), QSize(16, 15));
    tips << a->toolTip();
  }
  EXPECT_EQ(tips,
            (QStringList{"Open data file", "Read Param.", "Save param.", "-", "Copy image to ClipBoard",
                         "Save image as a file", "-", "Redraw", "Fit all atoms", "Print", "-", "HowToUse", "About"}));
  EXPECT_EQ(frame->toolBarAction(ID_EDIT_COPY)->statusTip(), "Copy the selection and put it on the Clipboard");
  QStringList labels;
  // The labels are gathered from the status bar at any depth and only looked up by text, so their
  // order and any further labels do not matter here.
  for (QLabel* label : frame->statusBar()->findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains("Ready"));
  EXPECT_TRUE(labels.contains("CAP"));
  EXPECT_TRUE(labels.contains("NUM"));
  EXPECT_TRUE(labels.contains("SCRL"));
}

// A data file has to be open first, since writing parameters is disabled without species. Ctrl+N
// comes last because it closes that file and would turn the earlier commands off.
TEST_F(MainFrameTest, KeysGoThroughTheAcceleratorTable) {
  openData("four.xyz", kFourAtoms);
  CMainFrame* frame = app->mainFrame();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  frame->view()->setFocus();
  // The keys the File menu shows do what their items do.
  QTest::keyClick(frame->view(), Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(frame->view(), Qt::Key_W, Qt::ControlModifier);
  // Ctrl+S is Save (the parameters), not Save as.
  QTest::keyClick(frame->view(), Qt::Key_S, Qt::ControlModifier);
  // Three keys give three requests, at indices 1 to 3; index 0 was already there from opening the
  // data file.
  ASSERT_EQ(platform.fileRequests.size(), 4u);
  EXPECT_EQ(platform.fileRequests[1].title, "Read a Parameter File.");
  EXPECT_EQ(platform.fileRequests[2].title, "Write a Parameter File.");
  EXPECT_EQ(platform.fileRequests[3].title, "Write a Parameter File.");
  // Ctrl+X, shown at Exit, is bound to nothing.
  QTest::keyClick(frame->view(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(frame->isVisible());
  QTest::keyClick(frame->view(), Qt::Key_N, Qt::ControlModifier);
  // lastAtom is an index, not a count: four atoms give 3, and -1 means that none are loaded.
  EXPECT_EQ(scene().lastAtom, -1);
  EXPECT_EQ(title(), "(No file) - Zelto");
}

// Steps through the three outcomes in turn: page missing, page opened, page present but no program
// to show it. The message list is never cleared, so its size grows from 1 to 2 and shows which
// calls raised a box.
TEST_F(MainFrameTest, HowToUseOpensThePageOrExplainsWhereItBelongs) {
  // With no page in either place, the path beside the program is returned, which is the one the
  // missing-page message then names.
  EXPECT_EQ(manualPagePath("/opt/zelto/bin"), "/opt/zelto/bin/man/home.html");
  const std::string missing = dir.filePath("nowhere/man/home.html").toStdString();
  openManualPage(missing);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].kind, MessageKind::ViewOwned);
  EXPECT_EQ(platform.messages[0].caption, "Zelto");
  EXPECT_EQ(platform.messages[0].text,
            "Manual file not found.\nIt must be " + missing +
                ".\n- Obtain it from Zelto home page, if you want.\n- You can make it by yourself or "
                "modify it as you like !  because it is in usual hyper text format. \n- Of course, the "
                "help file is not essential for this application at all.");
  EXPECT_TRUE(platform.shellOpened.empty());
  const std::string page = writeFile("home.html", "<html></html>");
  openManualPage(page);
  EXPECT_EQ(platform.shellOpened, std::vector<std::string>{page});
  EXPECT_EQ(platform.messages.size(), 1u);
  // No viewer for the page: the box says where the manual is.
  platform.shellOpenResult = false;
  openManualPage(page);
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[1].kind, MessageKind::ViewOwned);
  EXPECT_EQ(platform.messages[1].text,
            "No program to show HTML pages was found.\nThe manual is " + page + "\n- Open it with any web browser.");
}

// The order matters: the installed page is looked up while it is the only one, then the second
// page is added, so the last check runs with both present and proves which has priority.
TEST_F(MainFrameTest, ManualIsFoundBesideTheProgramOrInTheInstalledDocFolder) {
  const std::string bin = dir.filePath("prefix/bin").toStdString();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(bin + "/" + installedManualFolder())));
  // Installed: only the doc folder holds the page.
  const std::string installed = writeFile("prefix/bin/" + installedManualFolder() + "/home.html", "<html></html>");
  EXPECT_EQ(manualPagePath(bin), installed);
  // Build folder: the page beside the program wins.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(bin + "/man")));
  writeFile("prefix/bin/man/home.html", "<html></html>");
  // A trailing slash on the program folder must not double the separator in the result.
  EXPECT_EQ(manualPagePath(bin + "/"), bin + "/man/home.html");
}

// Without species the widget's palette shows through; with a file open the scene's background
// colour covers it. The pixels sampled lie near the corner, away from the atoms.
TEST_F(MainFrameTest, ViewPaintsTheBackgroundOnlyWhileSpeciesAreKnown) {
  CZeltoView* view = app->mainFrame()->view();
  view->setPalette(QPalette(QColor(10, 20, 30)));
  QImage before = view->grab().toImage();
  EXPECT_EQ(before.pixelColor(5, 5), QColor(10, 20, 30));
  openData("four.xyz", kFourAtoms);
  scene().backR = 0, scene().backG = 128, scene().backB = 0;
  QImage after = view->grab().toImage();
  EXPECT_EQ(after.pixelColor(2, 2), QColor(0, 128, 0));
}

}  // namespace

namespace {

// The box is opened with show(), which returns at once, so the test can inspect it and press OK
// itself; a modal exec() would block here.
TEST_F(MainFrameTest, AboutBoxTexts) {
  CAboutDlg about(app->mainFrame());
  about.show();
  EXPECT_EQ(about.windowTitle(), "About Zelto");
  QStringList texts;
  for (QLabel* label : about.findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts << label->text();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0], "Zelto Version 1.1.4");
  EXPECT_EQ(texts[1].count('\n'), 2);  // a notice of three lines
  const QList<QPushButton*> buttons = about.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->text(), "OK");
  EXPECT_TRUE(buttons[0]->isDefault());
  EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
  // Writes a picture of the box only if the environment variable holds a file name; an ordinary
  // run saves nothing.
  if (const char* shot = std::getenv("ZELTO_ABOUT_SHOT")) about.grab().save(shot);
  buttons[0]->click();
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(MainFrameTest, ExitClosesTheMainWindow) {
  ASSERT_TRUE(app->mainFrame()->isVisible());
  send(ID_APP_EXIT);
  EXPECT_FALSE(app->mainFrame()->isVisible());
}

}  // namespace

namespace {

// Events are sent straight to the view and handled before sendEvent returns, so each check can
// follow at once. The steps build on each other: the dialog opened by the first turn is the one
// the drag closes.
TEST_F(MainFrameTest, ViewPassesWheelAndDragToTheMouseHandlers) {
  openData("four.xyz", kFourAtoms);
  CZeltoView* view = app->mainFrame()->view();
  auto wheel = [&](int delta) {
    // The turn is given as an angle, 120 for one notch, with an empty pixel delta.
    QWheelEvent event(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
  };
  wheel(120);  // the first turn opens the view dialog
  EXPECT_EQ(scene().viewDlgOpen, 1);
  EXPECT_EQ(scene().zoom, 50);
  wheel(120);
  // One notch changes the zoom by 4, so 50 becomes 54; two notches back take off 8 and leave 46.
  EXPECT_EQ(scene().zoom, 54);
  wheel(-240);
  EXPECT_EQ(scene().zoom, 46);
  // Moving with the right button held closes the dialog again.
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), view->mapToGlobal(QPointF(30, 30)), Qt::NoButton,
                   Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &move);
  EXPECT_EQ(scene().viewDlgOpen, 0);
}

TEST_F(MainFrameTest, EveryToolbarButtonIsInReachInANarrowWindow) {
  // Square windows of a 768-pixel high screen and narrower: both toolbars' buttons show
  // whole inside the window, none left to an overflow menu.
  CMainFrame* frame = app->mainFrame();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  // The window shrinks and then grows again, so buttons must also come back into place after a
  // narrow layout. The checks after the loop rely on the last size being the wide one.
  for (int side : {576, 420, 576}) {
    SCOPED_TRACE(side);
    frame->resize(side, side + 20);
    // Several passes let the frame's squaring and the toolbars' new layout settle before positions
    // are read.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const QRect window = frame->rect();
    for (QToolBar* bar : {frame->toolBar(), frame->frameToolBar()}) {
      for (QAction* action : bar->actions()) {
        if (action->isSeparator()) continue;
        SCOPED_TRACE(action->toolTip().toStdString());
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        // A button's position is relative to its toolbar, so it is mapped to the frame before
        // being compared with the frame's rectangle.
        const QRect inFrame(button->mapTo(frame, QPoint(0, 0)), button->size());
        EXPECT_TRUE(window.contains(inFrame)) << inFrame.x() << "+" << inFrame.width() << " of " << window.width();
      }
    }
  }
  // Where both fit, they share one row: the picture keeps its height.
  EXPECT_EQ(frame->toolBar()->y(), frame->frameToolBar()->y());
}

}  // namespace
