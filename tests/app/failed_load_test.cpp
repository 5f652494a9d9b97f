// A load that fails leaves the window as it was (or empty and sound), a file of another
// format opens whatever species an earlier file left, and recent files are absolute.

#include <QDir>
#include <string>
#include <vector>

#include "app/zelto_doc.h"
#include "app_fixture.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"

using namespace cmd;

namespace {

std::string fixture(const std::string& name) { return std::string(ZELTO_TEST_DATA) + "/formats/" + name; }

// A LAMMPS dump as an atom file sees it (named .dat, it is read as one): its fourth column
// (a coordinate) is the species, so the table fills up with 100 "species" and more are left out.
std::string dumpReadAsAtoms() {
  std::string text = "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n150\nITEM: ATOMS id type xs ys zs\n";
  for (int i = 1; i <= 150; ++i)
    text += std::to_string(i) + " 1 0.5 " + std::to_string(i / 150.0) + " " + std::to_string(1 - i / 150.0) + "\n";
  return text;
}

class FailedLoad : public AppFixture {
 protected:
  // What the window shows of itself: title, atoms, and every command's enabled state.
  struct Window {
    std::string title;
    int lastAtom;
    std::vector<bool> enabled;
    bool operator==(const Window&) const = default;
  };
  // The x coordinates of the atoms shown.
  static std::vector<double> shownX() {
    const auto shown = static_cast<std::ptrdiff_t>(scene().lastAtom + 1);
    return std::vector<double>(scene().atomX.begin(), scene().atomX.begin() + shown);
  }
  Window window() {
    Window w{title(), scene().lastAtom, {}};
    for (const CommandInfo& info : commandTable()) w.enabled.push_back(app->dispatcher().isEnabled(info.id));
    return w;
  }
  void open(const std::string& path, int filterIndex = 0) {
    platform.answerFile(path, filterIndex);
    send(ID_FILE_OPEN);
  }
  std::vector<std::string> messageTexts() {
    std::vector<std::string> texts;
    for (const Message& m : platform.messages) texts.push_back(m.text);
    platform.messages.clear();
    return texts;
  }
};

TEST_F(FailedLoad, AMisreadFileThenAGoodOneThenClose) {
  const Window empty = window();
  open(writeFile("dump_melt.dat", dumpReadAsAtoms()));
  EXPECT_EQ(messageTexts(),
            std::vector<std::string>{"Only the first 100 species were read; atoms of further species were not read."});
  EXPECT_EQ(scene().lastSpecies, kSpeciesCapacity - 1);

  // A CIF after it: its own species, all its atoms, its title, Close possible.
  const std::string cif = fixture("rutile_p1.cif");
  open(cif);
  EXPECT_TRUE(messageTexts().empty());
  EXPECT_EQ(scene().lastAtom, 5);
  EXPECT_EQ(scene().lastSpecies, 1);
  EXPECT_EQ(title(), cif + "  - Zelto");
  EXPECT_TRUE(app->dispatcher().isEnabled(ID_FILE_CLOSE));
  EXPECT_TRUE(app->dispatcher().isEnabled(ID_REDRAW));

  send(ID_FILE_CLOSE);
  Window closed = window();
  EXPECT_EQ(closed.title, "(No file) - Zelto");
  closed.title = empty.title;
  EXPECT_EQ(closed, empty);
}

TEST_F(FailedLoad, WhatFailsChangesNothing) {
  // Each in an empty window, then with a file shown: the window stays as it was.
  const std::string bad = writeFile("bad.xyz", "2\n\nO 0 0 0\nH 1 x 0\n");
  const std::string empty = writeFile("empty.dat", "# no atom\n");
  const std::string missing = dir.filePath("missing.dat").toStdString();
  const std::string misread = writeFile("dump_melt.dat", dumpReadAsAtoms());
  struct Case {
    const char* name;
    std::string path;
    int filterIndex;
    std::string message;
  } cases[] = {
      {"broken frame", bad, 1, "bad.xyz (XYZ), frame 1, line 4: expected a number in column 3, found \"x\"."},
      {"no atom", empty, 0, "Number of Atom = 0"},
      {"missing file", missing, 0, "Data File Open failed."},
  };
  for (const bool shown : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (shown ? ", a file shown" : ", empty window"));
      if (shown) openData("four.xyz", kFourAtoms);
      platform.messages.clear();
      const Window before = window();
      const std::vector<double> atoms = shownX();
      open(c.path, c.filterIndex);
      EXPECT_EQ(messageTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(window(), before);
      EXPECT_EQ(shownX(), atoms);
    }
  }
  // An atom file whose species the table has no room for keeps no atom: nothing changes
  // either (atom files add their species to those of the files before).
  open(misread);
  platform.messages.clear();
  const Window before = window();
  open(writeFile("next.dat", "0 0 0 Xe\n1 0 0 Kr\n"));
  EXPECT_EQ(messageTexts(),
            (std::vector<std::string>{"Only the first 100 species were read; atoms of further species were not read.",
                                      "Number of Atom = 0"}));
  EXPECT_EQ(window(), before);
}

TEST_F(FailedLoad, OneAtomIsShownUnderItsOwnTitle) {
  openData("four.xyz", kFourAtoms);
  const std::string one = writeFile("one.xyz", "1 2 3 Si\n");
  open(one);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{"Number of Atom = 1"});
  EXPECT_EQ(scene().lastAtom, 0);
  EXPECT_EQ(title(), one + "  - Zelto");
  EXPECT_TRUE(app->dispatcher().isEnabled(ID_FILE_CLOSE));
}

TEST_F(FailedLoad, RecentFilesAreAbsolute) {
  writeFile("here.xyz", kFourAtoms);
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  app->document()->loadDataFile("here.xyz");
  app->document()->loadDataFile("./sub/../here.xyz");
  QDir::setCurrent(before);
  const std::string absolute = QDir(dir.path()).canonicalPath().toStdString() + "/here.xyz";
  EXPECT_EQ(platform.recent, std::vector<std::string>{absolute});
  EXPECT_EQ(title(), "./sub/../here.xyz  - Zelto");  // the title says it as it was given
}

}  // namespace
