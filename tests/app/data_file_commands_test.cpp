// Open data file, Close data file, Read/Write param and Save through the window's dispatch.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <fstream>
#include <sstream>

#include "app/zelto_view.h"
#include "app_fixture.h"
#include "formats/format_registry.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

using DataFileCommands = AppFixture;

// Runs the file commands through the application's dispatcher against a test platform that hands
// out queued dialog answers and records requests, messages and recent files. A typical test writes
// a small file, queues its path, sends the command and then compares the title, the messages and
// the shared scene(). Loading is also reached without a dialog, from the command line, the Recent
// files submenu and a drop. A first load fits the view while later ones keep the parameters, so
// some tests alter phi beforehand to tell the two apart.
std::string readAll(const std::string& path) {
  // Binary mode keeps the \r\n line ends as stored, which the header check on a saved parameter
  // file depends on.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST_F(DataFileCommands, OpenDialogTextsAndFirstLoad) {
  EXPECT_EQ(title(), "Zelto");
  const std::string path = writeFile("four.xyz", kFourAtoms);
  // The answer goes in before the send: the dialog is answered during the command, and an empty
  // queue counts as Cancel.
  platform.answerFile(path);
  send(ID_FILE_OPEN);
  ASSERT_EQ(platform.fileRequests.size(), 1u);
  const FileDialogRequest& r = platform.fileRequests[0];
  EXPECT_EQ(r.kind, FileDialogKind::Open);
  EXPECT_EQ(r.title, "Open a Data File. (Selected File will be never changed.)");
  // The list comes from the format table (its text is checked with the table): every
  // atom file first, the data-file entry, one per other format, and every file last.
  EXPECT_EQ(r.filter, openDialogFilter());
  EXPECT_EQ(r.filter.rfind("All atom files (", 0), 0u);
  EXPECT_NE(r.filter.find("|Data Files (*.dat;*.xyz;*.xya;*.txt)|"), std::string::npos);
  EXPECT_EQ(r.filter.substr(r.filter.size() - 18), "|All Files (*)|*||");
  EXPECT_EQ(r.initialName, "*.dat;*.xyz;*.xya;*.txt");
  EXPECT_EQ(r.defaultExtension, "");
  EXPECT_EQ(r.flags, 6148u);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(scene().lastAtom, 3);
  // A first load fits the view (four atoms: radius 0.7, eye distance 9, edge 2).
  EXPECT_EQ(scene().phi, 75);
  EXPECT_DOUBLE_EQ(scene().screenEdge, 2.0);
  EXPECT_EQ(title(), path + "  - Zelto");
}

TEST_F(DataFileCommands, AFileOfNoFormatIsRefusedAndChangesNothing) {
  openData("four.xyz", kFourAtoms);
  const std::string before = title();
  // The length is given because the text holds a zero byte, where a plain string would stop. The
  // 14 bytes written out and the literal's own closing zero make 15.
  platform.answerFile(writeFile("dump.weird", std::string("\x01\x02garbage\0\xff\n\x10\x11", 15)));
  send(ID_FILE_OPEN);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].caption, "Warning !");
  EXPECT_EQ(platform.messages[0].text.rfind("dump.weird: not a file Zelto reads;", 0), 0u) << platform.messages[0].text;
  EXPECT_EQ(scene().lastAtom, 3);
  EXPECT_EQ(title(), before);
}

TEST_F(DataFileCommands, LaterLoadKeepsParameters) {
  openData("first.xyz", kFourAtoms);
  // A fit would set phi back to 75, so 33 surviving the second load shows that no fit took place.
  scene().phi = 33;
  scene().fillR[0] = 12;
  openData("second.xyz", "0 0 0 Si\n10 0 0 Si\n0 10 0 Ge\n");
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(scene().lastAtom, 2);
  EXPECT_EQ(scene().phi, 33);
  EXPECT_EQ(scene().fillR[0], 12);
  EXPECT_DOUBLE_EQ(scene().screenEdge, 2.0);
  EXPECT_NE(title().find("second.xyz  - Zelto"), std::string::npos);
}

// One row per file: the messages are the full list expected, in order, and lastAtom is the index
// left behind, -1 when no atom was taken.
struct BadFileCase {
  const char* name;
  const char* text;                                           // nullptr: the file does not exist
  std::vector<std::pair<std::string, std::string>> messages;  // caption, text
  int lastAtom;
};

TEST_F(DataFileCommands, MessagesForBadFiles) {
  // The row keeps only a pointer to this text, so it has to outlive the table. Its two good lines
  // come before the overlong one and are kept, hence lastAtom 1.
  const std::string longLine = "0 0 0 Si\n1 1 1 Si\n" + std::string(255, 'x') + "\n";
  const BadFileCase cases[] = {
      {"missing.xyz", nullptr, {{"Warning !", "Data File Open failed."}}, -1},
      {"empty.xyz", "", {{"Warning", "Number of Atom = 0"}}, -1},
      {"comments.xyz", "# only\n# comments\n", {{"Warning", "Number of Atom = 0"}}, -1},
      {"one.xyz", "1 2 3 Si\n", {{"Warning", "Number of Atom = 1"}}, 0},
      {"emptylast.xyz", "0 0 0 Si\n1 1 1 Si\n\n", {{"Notice !", "Data at the last line were not read."}}, 1},
      {"long.xyz", longLine.c_str(), {{"Warning", "Too Much characters in a line."}}, 1},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetScene();
    platform.messages.clear();
    // Without text, the path is built but no file is created, which makes the open itself fail.
    const std::string path = c.text ? writeFile(c.name, c.text) : dir.filePath(c.name).toStdString();
    platform.answerFile(path);
    // The title is put back by hand, because a row that loads leaves its path there and a failed
    // load does not change the title.
    app->mainFrame()->setWindowTitle("Zelto");
    send(ID_FILE_OPEN);
    ASSERT_EQ(platform.messages.size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(platform.messages[i].kind, MessageKind::Ownerless);
      EXPECT_EQ(platform.messages[i].caption, c.messages[i].first);
      EXPECT_EQ(platform.messages[i].text, c.messages[i].second);
    }
    EXPECT_EQ(scene().lastAtom, c.lastAtom);
    // The title names the file whenever the scene took its atoms (one is enough).
    EXPECT_EQ(title(), c.lastAtom >= 0 ? path + "  - Zelto" : "Zelto");
  }
}

TEST_F(DataFileCommands, CancelledOpenChangesNothing) {
  send(ID_FILE_OPEN);  // empty answer queue: cancel
  EXPECT_EQ(platform.fileRequests.size(), 1u);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(scene().lastAtom, -1);
  EXPECT_EQ(title(), "Zelto");
}

TEST_F(DataFileCommands, CloseDataFileClosesDialogsAndNextLoadFitsAgain) {
  openData("first.xyz", kFourAtoms);
  send(ID_OPTION_SETUP_ALL);
  EXPECT_EQ(scene().viewDlgOpen + scene().atomDlgOpen + scene().backDlgOpen, 3);
  // A value other than the fitted one, so that 75 after the next load can only come from a new
  // fit.
  scene().phi = 20;
  send(ID_FILE_CLOSE);
  EXPECT_EQ(scene().lastAtom, -1);
  // Close forgets the species too, which is what turns Write param and Save off again, as they
  // need only species.
  EXPECT_EQ(scene().lastSpecies, -1);
  EXPECT_EQ(scene().viewDlgOpen + scene().atomDlgOpen + scene().backDlgOpen, 0);
  EXPECT_EQ(title(), "(No file) - Zelto");
  // Everything that needs atoms is now dropped; a Redraw sent by code too.
  EXPECT_FALSE(app->dispatcher().isEnabled(ID_FILE_CLOSE));
  EXPECT_FALSE(app->dispatcher().isEnabled(ID_REDRAW));
  openData("again.xyz", kFourAtoms);
  EXPECT_EQ(scene().phi, 75);  // a first load again
}

TEST_F(DataFileCommands, EnableStatesOfMenuItemsAndButtons) {
  CMainFrame* frame = app->mainFrame();
  // The actions' enabled state is brought up to date by this call, so it comes before each group
  // of isEnabled checks.
  frame->updateCommandUi();
  EXPECT_TRUE(frame->commandAction(ID_FILE_OPEN)->isEnabled());
  EXPECT_FALSE(frame->commandAction(ID_EDIT_COPY)->isEnabled());
  EXPECT_FALSE(frame->toolBarAction(ID_REDRAW)->isEnabled());
  EXPECT_FALSE(frame->toolBarAction(ID_FILE_SAVE)->isEnabled());

  // Read param without atoms: species are known, Write param and Save become possible.
  platform.answerFile(writeFile("p.zlp",
                                "x\n\n3\n\n75\n\n5\n\n50\n\n9\n\n0.7\n\n1\n2\n0\n\n2\n\n255\n255\n255\n\n0\n"
                                "-------\nname\nSi\nr\n1\nf\n255\n255\n255\nl\n0\n0\n0\n"));
  send(ID_FILE_READ_PARAM);
  // The streamed text is evaluated only when the check fails, so messages[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(platform.messages.empty()) << platform.messages[0].text;
  frame->updateCommandUi();
  EXPECT_TRUE(frame->commandAction(ID_FILE_WRITE_PARAM)->isEnabled());
  EXPECT_TRUE(frame->toolBarAction(ID_FILE_SAVE)->isEnabled());
  EXPECT_FALSE(frame->commandAction(ID_FILE_CLOSE)->isEnabled());

  openData("four.xyz", kFourAtoms);
  frame->updateCommandUi();
  EXPECT_TRUE(frame->commandAction(ID_EDIT_COPY)->isEnabled());
  EXPECT_TRUE(frame->toolBarAction(ID_REDRAW)->isEnabled());
  EXPECT_FALSE(frame->commandAction(ID_OPTION_VIEW_PARAMS)->isChecked());
  send(ID_OPTION_VIEW_PARAMS);
  // There is no updateCommandUi() in between: the check mark has to be right as soon as the send
  // returns.
  EXPECT_TRUE(frame->commandAction(ID_OPTION_VIEW_PARAMS)->isChecked());
  send(ID_OPTION_VIEW_PARAMS);
}

TEST_F(DataFileCommands, SaveWritesTheParametersLikeWriteParam) {
  openData("four.xyz", kFourAtoms);
  const std::string viaWrite = dir.filePath("write.zlp").toStdString();
  const std::string viaSave = dir.filePath("save.zlp").toStdString();
  platform.answerFile(viaWrite);
  send(ID_FILE_WRITE_PARAM);
  platform.answerFile(viaSave);
  send(ID_FILE_SAVE);
  ASSERT_EQ(platform.fileRequests.size(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    const FileDialogRequest& r = platform.fileRequests[i];
    EXPECT_EQ(r.kind, FileDialogKind::Save);
    EXPECT_EQ(r.title, "Write a Parameter File.");
    EXPECT_EQ(r.filter, "Zelto Parameter files (*.zlp)|*.zlp||");
    EXPECT_EQ(r.initialName, "*.zlp");
    EXPECT_EQ(r.defaultExtension, "*.zlp");
    EXPECT_EQ(r.flags, 6u);
  }
  const std::string written = readAll(viaSave);
  EXPECT_EQ(written.rfind("--- Parameter file for Zelto ---\r\n", 0), 0u);
  EXPECT_EQ(written, readAll(viaWrite));
}

TEST_F(DataFileCommands, ReadParamDialogAndOpenFailure) {
  platform.answerFile(dir.filePath("absent.zlp").toStdString());
  send(ID_FILE_READ_PARAM);
  ASSERT_EQ(platform.fileRequests.size(), 1u);
  EXPECT_EQ(platform.fileRequests[0].title, "Read a Parameter File.");
  EXPECT_EQ(platform.fileRequests[0].flags, 6148u);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].caption, "Warning !");
  EXPECT_EQ(platform.messages[0].text, "Parameter File Open failed.");
}

TEST_F(DataFileCommands, CommandLineFileIsLoadedAsAtomData) {
  // The fixture's window is taken down and the scene emptied first, so the atoms found below can
  // come only from the path passed to initInstance().
  app.reset();
  resetScene();
  app = std::make_unique<CZeltoApp>(&platform);
  const std::string path = writeFile("cmdline.xyz", kFourAtoms);
  ASSERT_TRUE(app->initInstance({path}));
  EXPECT_EQ(scene().lastAtom, 3);
  EXPECT_EQ(title(), path + "  - Zelto");
  EXPECT_TRUE(platform.fileRequests.empty());
}

// The Recent files submenu as the user sees it.
QStringList recentEntries(CMainFrame& frame) {
  QMenu* menu = frame.recentFilesMenu();
  // The menu is never popped up here, so the signal Qt would send on showing is emitted by hand to
  // let the entries refresh.
  emit menu->aboutToShow();
  QStringList texts;
  // Brackets mark disabled entries, which tells the (none) placeholder from a file of that name.
  for (QAction* a : menu->actions()) texts << (a->isEnabled() ? a->text() : "[" + a->text() + "]");
  return texts;
}

TEST_F(DataFileCommands, RecentFilesNewestFirstAndReopened) {
  CMainFrame& frame = *app->mainFrame();
  EXPECT_EQ(recentEntries(frame), QStringList{"[(none)]"});
  const std::string a = writeFile("a.xyz", kFourAtoms);
  const std::string b = writeFile("b&c.xyz", "0 0 0 Si\n10 0 0 Si\n0 10 0 Ge\n");
  platform.answerFile(a);
  send(ID_FILE_OPEN);
  platform.answerFile(b);
  send(ID_FILE_OPEN);
  platform.answerFile(writeFile("one.xyz", "0 0 0 Si\n"));  // one atom: not a loaded file
  send(ID_FILE_OPEN);
  const QString qa = QString::fromStdString(a), qb = QString::fromStdString(b);
  // Qt takes a single & as a key marker, so names have theirs doubled: b&c.xyz is passed as
  // b&&c.xyz, while &1 makes 1 the key.
  EXPECT_EQ(recentEntries(frame), (QStringList{"&1 " + QString(qb).replace("&", "&&"), "&2 " + qa}));
  // The second entry opens a.xyz as Open data file would, and becomes the first.
  frame.recentFilesMenu()->actions()[1]->trigger();
  EXPECT_EQ(title(), a + "  - Zelto");
  EXPECT_EQ(scene().lastAtom, 3);
  EXPECT_EQ(platform.recent, (std::vector<std::string>{a, b}));
  EXPECT_EQ(platform.fileRequests.size(), 3u);  // no dialog for it
}

// Sends a drag carrying urls over the window and drops it; returns whether it was taken.
bool dropOnto(QWidget& window, const QList<QUrl>& urls) {
  // The events hold only a pointer to this object; sendEvent delivers at once, so a local that
  // outlives both calls is enough.
  QMimeData data;
  data.setUrls(urls);
  const QPoint at(window.width() / 2, window.height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  return drop.isAccepted();
}

TEST_F(DataFileCommands, DroppedFileOpensLikeOpenDataFile) {
  CMainFrame& frame = *app->mainFrame();
  // A web address and an empty list are both turned away, as neither names a local file.
  EXPECT_FALSE(dropOnto(frame, {QUrl("https://example.org/four.xyz")}));
  EXPECT_FALSE(dropOnto(frame, {}));
  EXPECT_EQ(scene().lastAtom, -1);
  const std::string path = writeFile("dropped.xyz", kFourAtoms);
  const std::string other = writeFile("other.xyz", kFourAtoms);
  // With several files only the first is opened; the title and the recent list below hold no trace
  // of the other.
  EXPECT_TRUE(dropOnto(
      frame, {QUrl::fromLocalFile(QString::fromStdString(path)), QUrl::fromLocalFile(QString::fromStdString(other))}));
  EXPECT_EQ(scene().lastAtom, 3);
  EXPECT_EQ(scene().phi, 75);  // fitted as a first load
  EXPECT_EQ(title(), path + "  - Zelto");
  EXPECT_EQ(platform.recent, std::vector<std::string>{path});
  EXPECT_TRUE(platform.fileRequests.empty());
  // A file that cannot be read says so, as from the dialog.
  EXPECT_TRUE(dropOnto(frame, {QUrl::fromLocalFile(dir.filePath("missing.xyz"))}));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Data File Open failed.");
  EXPECT_EQ(title(), path + "  - Zelto");
}

}  // namespace
