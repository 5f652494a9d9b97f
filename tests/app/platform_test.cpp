// The toolkit layer: filter conversion, extensions, settings store of the Qt platform.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "app_fixture.h"
#include "platform/platform.h"
#include "platform/qt_platform.h"

namespace {

// Runs the Qt platform layer with its surroundings replaced, so the user's own settings and
// viewers stay out of it: settings go to a temporary directory, and PATH leads to a directory that
// holds at most a scripted opener. Results are then read back through plain Qt classes, not just
// through the platform object. The filter conversion is pure text and is checked from a table.
TEST(PlatformText, ClassicFiltersBecomeQtFilters) {
  struct Case {
    const char* classic;
    const char* qt;
  };
  // Classic filters are label|patterns pairs closed by ||; Qt wants the patterns in brackets,
  // parted by spaces, and ;; between filters. A label without brackets, such as Plain, gets them
  // added.
  const Case cases[] = {
      {"Data Files (*.dat;*.xyz;*.xya;*.txt)|*.dat; *.xyz; *.xya; *.txt|All Files (*.*)|*.*||",
       "Data Files (*.dat *.xyz *.xya *.txt);;All Files (*.*)"},
      {"Zelto Parameter files (*.zlp)|*.zlp||", "Zelto Parameter files (*.zlp)"},
      {"PostScript File (*.ps)|*.ps|Encoupseled PostScript File (*.eps)|*.eps||",
       "PostScript File (*.ps);;Encoupseled PostScript File (*.eps)"},
      {"Plain|*.txt||", "Plain (*.txt)"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classic);
    EXPECT_EQ(qtFilterFromClassic(c.classic), c.qt);
  }
}

TEST(QtPlatformSettings, RecentFilesAndPreviewPagesUnderPemberlane) {
  testApplication();
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  // Has to come before the platform opens its settings, since a changed path does not reach
  // QSettings objects that already exist.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
  QtPlatform p;
  EXPECT_TRUE(p.recentFiles().empty());
  for (int i = 1; i <= 12; ++i) p.addRecentFile("/data/f" + std::to_string(i) + ".xyz");
  // Of twelve files the newest ten stay, f12 to f3. Moving f5 leaves ten, so f3 is still last;
  // adding it as a second entry would have pushed f3 out.
  p.addRecentFile("/data/f5.xyz");  // moves to the head
  const std::vector<std::string> recent = p.recentFiles();
  ASSERT_EQ(recent.size(), 10u);
  EXPECT_EQ(recent[0], "/data/f5.xyz");
  EXPECT_EQ(recent[1], "/data/f12.xyz");
  EXPECT_EQ(recent[8], "/data/f4.xyz");
  EXPECT_EQ(recent[9], "/data/f3.xyz");
  EXPECT_EQ(p.previewPages(), 1);
  p.setPreviewPages(2);
  EXPECT_EQ(p.previewPages(), 2);
  QSettings raw(QStringLiteral("Pemberlane"), QStringLiteral("Zelto"));
  EXPECT_EQ(raw.value("Recent File List/File1").toString(), "/data/f5.xyz");
  EXPECT_EQ(raw.value("Recent File List/File10").toString(), "/data/f3.xyz");
  EXPECT_FALSE(raw.contains("Recent File List/File11"));
  EXPECT_EQ(raw.value("Settings/PreviewPages").toInt(), 2);
  EXPECT_TRUE(raw.fileName().startsWith(home.path()));
}

}  // namespace

namespace {

TEST(QtPlatformShellOpen, ReportsWhenNoViewerCanShowTheDocument) {
  testApplication();
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QByteArray savedPath = qgetenv("PATH");
  // With only the empty directory on the path, no installed opener can be started. The script
  // still runs, as it names /bin/sh in full.
  qputenv("PATH", bin.path().toUtf8());
  auto opener = [&](int status) {
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\nexit " + QByteArray::number(status) + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  };
  struct Case {
    const char* what;
    int openerStatus;  // -1: no opener on the path
    bool failure;
  };
  // The order counts: the first case needs the directory still empty, and each later one
  // overwrites the script.
  const Case cases[] = {
      {"no opener at all", -1, true}, {"the opener finds no viewer", 3, true}, {"a viewer was started", 0, false}};
  QtPlatform p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.openerStatus >= 0) opener(c.openerStatus);
    bool failed = false;
    p.shellOpen("/nowhere/home.html", [&] { failed = true; });
    // Settles once the opener has ended and its process object is gone.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return failed || QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }, 5000));
    // In the good case the callback never comes; the wait then ends because the process object is
    // gone.
    EXPECT_EQ(failed, c.failure);
  }
  qputenv("PATH", savedPath);
}

}  // namespace

namespace {

TEST(QtPlatformClipboard, EachFormatIsMadeWhenAskedForAndOnce) {
  testApplication();
  QtPlatform p;
  std::map<std::string, int> made;
  // The maker counts its calls in made, held by reference, while type and bytes are copied into
  // it.
  auto item = [&](const char* type, std::string bytes) {
    return ClipboardItem{type, [&made, type, bytes] {
                           ++made[type];
                           return bytes;
                         }};
  };
  QImage tiny(3, 2, QImage::Format_RGB32);
  tiny.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(tiny.save(&buffer, "PNG"));
  ASSERT_TRUE(p.openClipboard());
  ASSERT_TRUE(p.setClipboardData(
      {item("image/svg+xml", "<svg/>"), item("image/png", png.toStdString()), item("image/x-emf", "")}));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("image/svg+xml"));
  EXPECT_TRUE(data->hasImage());
  EXPECT_TRUE(made.empty()) << "nothing is made before a paste";
  EXPECT_EQ(data->data("image/svg+xml"), "<svg/>");
  // Asked a second time, the format comes from the first result, so its count stays at 1.
  EXPECT_EQ(data->data("image/svg+xml"), "<svg/>");
  EXPECT_EQ(made, (std::map<std::string, int>{{"image/svg+xml", 1}}));
  EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(3, 2));
  EXPECT_EQ(made["image/png"], 1);
  EXPECT_TRUE(data->data("image/x-emf").isEmpty());  // could not be made
  // Text pastes as text.
  ASSERT_TRUE(p.setClipboardData({item("text/plain", "Distance 1-2: 1.5")}));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Distance 1-2: 1.5");
  // The clipboard outlives this test, but its items refer to the local made, so they are dropped
  // before it goes.
  QGuiApplication::clipboard()->clear();
}

}  // namespace
