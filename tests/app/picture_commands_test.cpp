// The window's picture commands: the PNG size dialog of Save as, Colour by element, the
// check commands "Leave out hidden atoms" and "Shading: flat / spheres", and what they
// change in files, copies and the view.

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <fstream>
#include <sstream>

#include "app/command_rules.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

using PictureCommands = AppFixture;

// Sends command ids to the main window and checks what comes out: written files, clipboard items,
// printed pages, check marks and the pixels of the view. Dialogs are answered by the fixture's
// platform, so an answer has to be set before the command that asks for it. Shading and hiding are
// judged by comparing output from before and after the option is switched, with the atoms
// unchanged.
std::string slurp(const std::string& path) {
  // Binary mode keeps the \r\n that the EPS checks search for. A file that cannot be opened reads
  // as an empty string, so searches in it find nothing.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(PictureCommands, PngAsksItsSizeAndRemembersTheAnswer) {
  openData("four.xyz", kFourAtoms);
  const std::string path = dir.filePath("picture.png").toStdString();
  platform.answerFile(path);
  send(ID_EDIT_SAVE_AS);  // the size dialog is cancelled: nothing is written
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_TRUE(platform.messages.empty());
  ASSERT_EQ(platform.pngSizeRequests.size(), 1u);
  EXPECT_EQ(platform.pngSizeRequests[0].width, 1000);
  EXPECT_EQ(platform.pngSizeRequests[0].dpi, 300);

  platform.pngSizeAnswer = PngSizeRequest{320, 240, 150, true};
  platform.answerFile(path);
  send(ID_EDIT_SAVE_AS);
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(path)));
  EXPECT_EQ(image.size(), QSize(320, 240));
  EXPECT_TRUE(image.hasAlphaChannel());
  // 150 dots per inch / 0.0254 m = 5905.5, stored as 5906.
  EXPECT_EQ(image.dotsPerMeterX(), 5906);
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);

  platform.answerFile(path);
  send(ID_EDIT_SAVE_AS);
  // A request holds what the dialog was opened with, not its answer, so the third one shows that
  // the accepted 320 has replaced the first offer of 1000.
  ASSERT_EQ(platform.pngSizeRequests.size(), 3u);
  EXPECT_EQ(platform.pngSizeRequests[2].width, 320);  // offered again
  EXPECT_TRUE(platform.pngSizeRequests[2].transparent);
}

TEST_F(PictureCommands, CheckCommandsShowTheirState) {
  openData("four.xyz", kFourAtoms);
  auto checked = [&](int id) {
    // Check marks are refreshed before they are read. A missing action is recorded as a failure
    // and counts as unchecked, so no null pointer is followed.
    app->mainFrame()->updateCommandUi();
    QAction* action = app->mainFrame()->commandAction(id);
    EXPECT_TRUE(action && action->isCheckable());
    return action && action->isChecked();
  };
  EXPECT_TRUE(checked(ID_OPTION_SHADING_FLAT));
  EXPECT_FALSE(checked(ID_OPTION_SHADING_SPHERES));
  EXPECT_FALSE(checked(ID_OPTION_LEAVE_OUT_HIDDEN));
  // The two shading commands exclude each other, so one sets and clears both marks. Leaving out
  // hidden atoms is a single switch: sending it again below turns it off.
  send(ID_OPTION_SHADING_SPHERES);
  send(ID_OPTION_LEAVE_OUT_HIDDEN);
  EXPECT_FALSE(checked(ID_OPTION_SHADING_FLAT));
  EXPECT_TRUE(checked(ID_OPTION_SHADING_SPHERES));
  EXPECT_TRUE(checked(ID_OPTION_LEAVE_OUT_HIDDEN));
  send(ID_OPTION_SHADING_FLAT);
  send(ID_OPTION_LEAVE_OUT_HIDDEN);
  EXPECT_TRUE(checked(ID_OPTION_SHADING_FLAT));
  EXPECT_FALSE(checked(ID_OPTION_LEAVE_OUT_HIDDEN));
}

TEST_F(PictureCommands, ElementColoursAndHiddenAtomsReachTheFiles) {
  // A hydrogen inside an iron atom drawn after it (equal depth: by index).
  openData("hidden.xyz", "# three\n0 0 0 H\n0 0 0 Fe\n3 0 0 O\n");
  EXPECT_TRUE(commandEnabled(ID_OPTION_ELEMENT_COLOURS, scene()));
  send(ID_OPTION_ELEMENT_COLOURS);
  EXPECT_EQ(scene().fillR[1], 224);  // iron
  EXPECT_EQ(scene().fillG[1], 102);
  // The hydrogen has to be the smaller circle, or the iron at the same place would not cover it
  // fully.
  EXPECT_LT(scene().radiusFactor[0], scene().radiusFactor[1]);
  const std::string all = dir.filePath("all.eps").toStdString(), seen = dir.filePath("seen.eps").toStdString();
  platform.answerFile(all);
  send(ID_EDIT_SAVE_AS);
  send(ID_OPTION_LEAVE_OUT_HIDDEN);
  platform.answerFile(seen);
  send(ID_EDIT_SAVE_AS);
  // The file has one such line per circle drawn: three atoms at first, two once the covered
  // hydrogen is left out.
  EXPECT_EQ(count(slurp(all), "circleFLinEMFunit \r\n"), 3u);
  EXPECT_EQ(count(slurp(seen), "circleFLinEMFunit \r\n"), 2u);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PictureCommands, SpheresShadeTheViewTheCopiesAndTheVectorFiles) {
  openData("four.xyz", kFourAtoms);
  send(ID_OPTION_ELEMENT_COLOURS);
  CZeltoView* view = app->mainFrame()->view();
  const QImage flat = view->grab().toImage();
  send(ID_OPTION_SHADING_SPHERES);
  const QImage shaded = view->grab().toImage();
  ASSERT_EQ(flat.size(), shaded.size());
  int changed = 0;
  for (int y = 0; y < flat.height(); ++y)
    for (int x = 0; x < flat.width(); ++x) changed += flat.pixel(x, y) != shaded.pixel(x, y);
  EXPECT_GT(changed, 100);
  EXPECT_EQ(flat.pixel(2, 2), shaded.pixel(2, 2));  // the background stays

  send(ID_EDIT_COPY);
  const ClipboardItem* svg = platform.clipboardItem("image/svg+xml");
  ASSERT_TRUE(svg);
  EXPECT_NE(svg->render().find("<radialGradient"), std::string::npos);
  const std::string path = dir.filePath("shaded.pdf").toStdString();
  platform.answerFile(path);
  send(ID_EDIT_SAVE_AS);
  // Type 3 is the radial shading of PDF. The search works on the raw bytes, so it needs the
  // shading dictionary to be written uncompressed.
  EXPECT_NE(slurp(path).find("/ShadingType 3"), std::string::npos);
}

// The page printed to a PDF file, as poppler draws it at 50 dots per inch.
QImage printedPage(const QString& pdf) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  printPicture(printer);
  QProcess poppler;
  // The second pdf is the output root: with -singlefile the tool adds only .png to it and no page
  // number.
  poppler.start("pdftoppm", {"-png", "-r", "50", "-singlefile", pdf, pdf});
  // A tool that is not installed, runs over a minute or fails gives a null image, which the caller
  // has to test for.
  if (!poppler.waitForFinished(60000) || poppler.exitCode() != 0) return {};
  return QImage(pdf + ".png");
}

TEST_F(PictureCommands, PrintedSpheresAreShaded) {
  openData("four.xyz", kFourAtoms);
  send(ID_OPTION_ELEMENT_COLOURS);
  const QImage flat = printedPage(dir.filePath("flat.pdf"));
  send(ID_OPTION_SHADING_SPHERES);
  const QImage shaded = printedPage(dir.filePath("shaded.pdf"));
  // Checked before the sizes, because two null images have equal sizes and would pass that test.
  ASSERT_FALSE(flat.isNull() || shaded.isNull()) << "pdftoppm could not draw the page";
  ASSERT_EQ(flat.size(), shaded.size());
  int changed = 0;
  for (int y = 0; y < flat.height(); ++y)
    for (int x = 0; x < flat.width(); ++x) changed += flat.pixel(x, y) != shaded.pixel(x, y);
  EXPECT_GT(changed, 50);
  EXPECT_EQ(flat.pixel(60, 60), shaded.pixel(60, 60));  // the background square
}

}  // namespace
