// Loads, Save as and prints off the window's thread: progress with Cancel in the status
// bar after half a second, Esc, and nothing changed by a cancelled work.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/background_work.h"
#include "app/work_indicator.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"

using namespace cmd;

namespace {

class BackgroundWorkTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    frame = app->mainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    openData("four.xyz", kFourAtoms);
  }
  void TearDown() override {
    backgroundWork().beforeWork = nullptr;
    backgroundWork().onProgress = nullptr;
    backgroundWork().afterWork = nullptr;
    AppFixture::TearDown();
  }

  // Holds the work on its thread until released (the test has pressed Cancel by then).
  void holdTheWork() {
    released = false;
    backgroundWork().beforeWork = [this] {
      while (!released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
  }

  // After the indicator had time to appear: notes what it showed, then cancels by how.
  void cancelLater(std::function<void()> how) {
    QTimer::singleShot(BackgroundWork::kShowAfterMs + 200, frame, [this, how] {
      shown = frame->workIndicator()->isVisible();
      label = frame->workIndicator()->findChild<QLabel*>()->text();
      how();
      released = true;
    });
  }

  std::string status() { return frame->statusText().toStdString(); }

  CMainFrame* frame = nullptr;
  std::atomic<bool> released{true};
  bool shown = false;
  QString label;
};

TEST_F(BackgroundWorkTest, ACancelledLoadLeavesTheSceneAsItWas) {
  const SceneState before = scene();
  const std::string oldTitle = title();
  // A data file that keeps the reader waiting: a pipe that is written to but not closed.
  const std::string fifo = dir.filePath("growing.xyz").toStdString();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  std::string lines;
  for (int i = 0; i < 500; ++i) lines += std::to_string(i) + " 0 0 Xe\n";
  ASSERT_EQ(::write(writer, lines.data(), lines.size()), ssize_t(lines.size()));
  int rendersDuring = -1;
  cancelLater([&] {
    // The window answers meanwhile: it paints, and Cancel is there.
    frame->view()->grab();
    rendersDuring = frame->view()->picture().renders();
    QTest::mouseClick(frame->workIndicator()->cancelButton(), Qt::LeftButton);
    ::close(writer);  // the reader sees the end and stops
  });
  platform.answerFile(fifo);
  send(ID_FILE_OPEN);
  EXPECT_TRUE(shown);
  EXPECT_EQ(label, "Reading growing.xyz");
  EXPECT_GT(rendersDuring, 0);
  EXPECT_FALSE(frame->workIndicator()->isVisible());
  EXPECT_EQ(status(), "Opening cancelled: nothing was changed.");
  // The atoms, species, view and title of before.
  const SceneState& s = scene();
  EXPECT_EQ(s.lastAtom, before.lastAtom);
  EXPECT_EQ(s.atomX, before.atomX);
  EXPECT_EQ(s.lastSpecies, before.lastSpecies);
  EXPECT_EQ(s.centerX, before.centerX);
  EXPECT_EQ(s.screenEdge, before.screenEdge);
  EXPECT_EQ(title(), oldTitle);
  EXPECT_TRUE(platform.messages.empty());
}

// Atoms on a grid, as an atom file or an XYZ file.
std::string largeFile(int atoms, bool xyz) {
  std::string text = xyz ? std::to_string(atoms) + "\nmany atoms\n" : "";
  for (int i = 0; i < atoms; ++i) {
    const std::string at =
        std::to_string(i % 60) + ".125 " + std::to_string(i / 60 % 60) + ".25 " + std::to_string(i / 3600) + ".5";
    text += xyz ? "Ar " + at + "\n" : at + " Ar\n";
  }
  return text;
}

TEST_F(BackgroundWorkTest, CancelAtAnyMomentOfALoadChangesNothing) {
  struct Window {
    std::string title;
    int lastAtom, lastSpecies;
    std::vector<double> x;
    double edge;
    std::vector<bool> enabled;
    bool operator==(const Window&) const = default;
  };
  auto window = [&] {
    const SceneState& s = scene();
    Window w{title(),      s.lastAtom, s.lastSpecies, {s.atomX.begin(), s.atomX.begin() + (s.lastAtom + 1)},
             s.screenEdge, {}};
    for (const CommandInfo& info : commandTable()) w.enabled.push_back(app->dispatcher().isEnabled(info.id));
    return w;
  };
  BackgroundWork& work = backgroundWork();
  for (const bool xyz : {false, true}) {
    SCOPED_TRACE(xyz ? "XYZ file" : "atom file");
    const std::string path = writeFile(xyz ? "large.xyz" : "large.dat", largeFile(200000, xyz));
    const Window before = window();
    // A run cancelled only once the work is over tells how often the load reports.
    std::vector<double> shares;
    work.onProgress = [&](double share) { shares.push_back(share); };
    work.afterWork = [&] { work.cancel(); };
    platform.answerFile(path);
    send(ID_FILE_OPEN);
    EXPECT_EQ(window(), before);
    EXPECT_EQ(status(), "Opening cancelled: nothing was changed.");
    // Real progress: it starts low, never goes back, and ends full.
    ASSERT_GE(shares.size(), 4u);
    EXPECT_LT(shares.front(), 0.5);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_DOUBLE_EQ(shares.back(), 1.0);

    const int reports = static_cast<int>(shares.size());
    for (const int cancelAt : {0, 1, reports / 2, reports - 1}) {
      SCOPED_TRACE(cancelAt);
      int seen = 0;
      work.afterWork = nullptr;
      work.beforeWork = [&] {
        if (cancelAt == 0) work.cancel();
      };
      work.onProgress = [&](double) {
        if (++seen == cancelAt) work.cancel();
      };
      showStatus("");
      platform.answerFile(path);
      send(ID_FILE_OPEN);
      EXPECT_EQ(window(), before);
      EXPECT_EQ(status(), "Opening cancelled: nothing was changed.");
      EXPECT_LE(seen, cancelAt + 2);  // stopped soon after
    }
    work.beforeWork = nullptr;
    work.onProgress = nullptr;
    EXPECT_TRUE(platform.messages.empty());
  }
  // Not cancelled, the same file opens.
  platform.answerFile(dir.filePath("large.xyz").toStdString());
  send(ID_FILE_OPEN);
  EXPECT_EQ(scene().lastAtom, 199999);
}

TEST_F(BackgroundWorkTest, EscCancelsAndAnotherWorkWaits) {
  holdTheWork();
  BackgroundWork::Outcome second = BackgroundWork::Outcome::Done;
  cancelLater([&] {
    second = backgroundWork().run("second", [](WorkControl&) {});
    QTest::keyClick(frame->view(), Qt::Key_Escape);
  });
  const std::string path = writeFile("next.xyz", "0 0 0 Na\n1 0 0 Cl\n");
  platform.answerFile(path);
  send(ID_FILE_OPEN);
  EXPECT_TRUE(shown);
  EXPECT_EQ(second, BackgroundWork::Outcome::Busy);
  EXPECT_EQ(scene().lastAtom, 3);  // still the four atoms
  EXPECT_EQ(status(), "Opening cancelled: nothing was changed.");

  // Esc with the focus elsewhere than the view (here the Cancel button) cancels as well.
  holdTheWork();
  showStatus("");
  cancelLater([&] { QTest::keyClick(frame->workIndicator()->cancelButton(), Qt::Key_Escape); });
  platform.answerFile(path);
  send(ID_FILE_OPEN);
  EXPECT_EQ(scene().lastAtom, 3);
  EXPECT_EQ(status(), "Opening cancelled: nothing was changed.");
}

TEST_F(BackgroundWorkTest, ACancelledSaveAsLeavesTheOldFile) {
  const std::string path = writeFile("picture.eps", "the earlier picture");
  holdTheWork();
  cancelLater([&] { QTest::mouseClick(frame->workIndicator()->cancelButton(), Qt::LeftButton); });
  platform.answerFile(path);
  send(ID_EDIT_SAVE_AS);
  EXPECT_TRUE(shown);
  EXPECT_EQ(label, "Saving picture.eps");
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "the earlier picture");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // four.xyz and it: nothing else
  EXPECT_EQ(status(), "Saving cancelled: no file was written.");
}

// A picture of a large model cancelled at any moment of its drawing, compression or
// text: the file of before stays, and no temporary file is left beside it.
TEST_F(BackgroundWorkTest, CancelAtAnyMomentOfAPictureSaveLeavesTheOldFile) {
  // Two layers far apart: the whole front one shows, in the pixels and in the text.
  std::string layers;
  for (int i = 0; i < 200000; ++i)
    layers += std::to_string(i % 500) + " " + std::to_string(i / 500 % 200) + " " + std::to_string(i / 100000 * 300) +
              " Ar\n";
  platform.answerFile(writeFile("large.dat", layers));
  send(ID_FILE_OPEN);
  ASSERT_EQ(scene().lastAtom, 199999);
  send(ID_VIEW_FIT_ALL);                      // the first fit shows a few atoms close up
  platform.pngSizeAnswer = PngSizeRequest{};  // the default: the size chosen is remembered for later tests
  BackgroundWork& work = backgroundWork();
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  for (const char* name : {"picture.png", "picture.svg", "picture.pdf"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.filePath(name).toStdString();
    // Not cancelled: the file is written, and the bar moves forward in steps.
    std::vector<double> shares;
    work.onProgress = [&](double share) { shares.push_back(share); };
    platform.answerFile(path);
    send(ID_EDIT_SAVE_AS);
    EXPECT_NE(read(path), "");
    ASSERT_GE(shares.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_LT(shares.front(), 0.5);
    EXPECT_GT(shares.back(), 0.5);

    writeFile(name, "the earlier picture");
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Cancelled before the work starts (-1), or at the first report at or past a share
    // (the last: once all is made, just before the file replaces the old one).
    for (const double cancelAt : {-1.0, 0.0, 0.3, 0.6, shares.back()}) {
      SCOPED_TRACE(cancelAt);
      bool cancelled = false;
      int reportsAfter = 0;
      work.beforeWork = [&] {
        if (cancelAt < 0) cancelled = work.cancel();
      };
      work.onProgress = [&](double share) {
        if (cancelled)
          ++reportsAfter;
        else if (share >= cancelAt)
          cancelled = work.cancel();
      };
      showStatus("");
      platform.answerFile(path);
      send(ID_EDIT_SAVE_AS);
      EXPECT_EQ(status(), "Saving cancelled: no file was written.");
      EXPECT_EQ(read(path), "the earlier picture");
      EXPECT_TRUE(cancelled);
      EXPECT_LE(reportsAfter, 1);                                                // stopped at the next look at the flag
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);  // no temporary file left
    }
    work.beforeWork = nullptr;
    work.onProgress = nullptr;
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(BackgroundWorkTest, ACancelledPrintPrintsNothing) {
  QPrinter& printer = app->printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dir.filePath("page.pdf");
  printer.setOutputFileName(pdf);
  holdTheWork();
  cancelLater([&] { QTest::mouseClick(frame->workIndicator()->cancelButton(), Qt::LeftButton); });
  send(ID_FILE_PRINT_DIRECT);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(status(), "Printing cancelled: nothing was printed.");
  // Not cancelled, the same print is made.
  send(ID_FILE_PRINT_DIRECT);
  EXPECT_TRUE(QFile::exists(pdf));
}

// The work's thread runs out of memory: the command says so in a message box, and the
// scene, title and files stay as they were; the window goes on.
TEST_F(BackgroundWorkTest, RunningOutOfMemoryOnTheWorkThreadIsAMessageAndChangesNothing) {
  const SceneState before = scene();
  const std::string oldTitle = title();
  const std::string picture = writeFile("picture.png", "the earlier picture");
  QPrinter& printer = app->printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dir.filePath("page.pdf");
  printer.setOutputFileName(pdf);
  platform.pngSizeAnswer = PngSizeRequest{};
  struct Case {
    const char* what;
    std::string answer;  // the file dialog's answer, if one is asked
    int command;
    std::string text;
  };
  const Case cases[] = {
      {"an atom file", writeFile("next.dat", "0 0 0 Na\n1 0 0 Cl\n"), ID_FILE_OPEN,
       "Not enough memory to read next.dat."},
      {"a file of frames", writeFile("next.xyz", "2\nframe\nNa 0 0 0\nCl 1 0 0\n"), ID_FILE_OPEN,
       "Not enough memory to read next.xyz."},
      {"Save as PNG", picture, ID_EDIT_SAVE_AS, "Not enough memory to write picture.png."},
      {"a print", "", ID_FILE_PRINT_DIRECT, "Not enough memory to print the picture."},
  };
  backgroundWork().beforeWork = [] { throw std::bad_alloc(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.messages.clear();
    if (!c.answer.empty()) platform.answerFile(c.answer);
    send(c.command);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, "Warning !");
    EXPECT_EQ(platform.messages[0].text, c.text);
    EXPECT_FALSE(backgroundWork().busy());
    const SceneState& s = scene();
    EXPECT_EQ(s.lastAtom, before.lastAtom);
    EXPECT_EQ(s.atomX, before.atomX);
    EXPECT_EQ(s.lastSpecies, before.lastSpecies);
    EXPECT_EQ(s.centerX, before.centerX);
    EXPECT_EQ(title(), oldTitle);
  }
  std::ifstream in(picture);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the earlier picture");
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);  // four.xyz, next.*, picture.png
  // With memory again, the same file opens.
  backgroundWork().beforeWork = nullptr;
  platform.answerFile(cases[0].answer);
  send(ID_FILE_OPEN);
  EXPECT_EQ(scene().lastAtom, 1);
}

}  // namespace
