// Save as by extension, Copy to ClipBoard and its messages, and the printed page.

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <fstream>

#include "app/background_output.h"
#include "app/picture_renderings.h"
#include "app/save_as_command.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

using ExportCommands = AppFixture;

// Checks what the program hands to the outside: pictures saved by extension, the three clipboard
// formats and the printed page. The commands run through the dispatcher with dialog answers and
// clipboard failures set on the test platform, while printing is called directly with a QPrinter.
// Results are judged from their content, by first bytes, decoded pixels or a page rasterised with
// Ghostscript, so that a file of the wrong kind or a square in the wrong place is noticed.
std::string head(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  // A file shorter than n leaves the tail unread, so the string is cut to what arrived; a missing
  // file gives an empty one.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

TEST_F(ExportCommands, SaveAsDispatchesOnTheLastExtension) {
  openData("four.xyz", kFourAtoms);
  struct Case {
    const char* name;
    const char* starts;  // expected first bytes; nullptr: nothing written, a message
  };
  const Case cases[] = {
      {"PICTURE.EPS", "%!PS-Adobe"},    {"picture.Ps", "%!PS-Adobe"},
      {"picture.emf.ps", "%!PS-Adobe"}, {"picture.ps.emf", "\x01\x00\x00\x00"},  // EMR_HEADER
      {"picture.ngp", nullptr},         {"picture", nullptr},
      {"picture.jpg", nullptr},         {"picture.SVG", "<?xm"},
      {"picture.pdf", "%PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.messages.clear();
    const std::string path = dir.filePath(c.name).toStdString();
    platform.answerFile(path);
    send(ID_EDIT_SAVE_AS);
    const std::string name = c.name;
    if (c.starts) {
      EXPECT_TRUE(platform.messages.empty());
      // The explicit length takes in the zero bytes of the metafile header, where a plain C string
      // would end after one byte. Longer entries are compared by their first four characters, so
      // %!PS-Adobe counts as %!PS.
      EXPECT_EQ(head(path, 4), std::string(c.starts, 4));
    } else if (name == "picture.ngp") {
      // This row has no start bytes to compare, yet unlike the other nullptr rows a file is
      // written and no message appears.
      EXPECT_TRUE(platform.messages.empty());
      EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    } else {
      EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, unknownFileTypeText(path));
      EXPECT_EQ(platform.messages[0].text.rfind("Unknown file type: " + name, 0), 0u);
    }
  }
  const FileDialogRequest& r = platform.fileRequests.back();
  EXPECT_EQ(r.title, "Save as a scalable file.( *.emf, *.eps, *.ps)");
  EXPECT_EQ(r.filter,
            "PostScript File (*.ps)|*.ps|Encoupseled PostScript File (*.eps)|*.eps|Enhanced Meta File "
            "(*.emf)|*.emf|Ngraph Shell File (*.ngp)|*.ngp|PNG Picture (*.png)|*.png|SVG Picture (*.svg)|*.svg|"
            "Compressed SVG Picture (*.svgz)|*.svgz|"
            "PDF Picture (*.pdf)|*.pdf|Extended XYZ Atoms (*.xyz)|*.xyz||");
  EXPECT_EQ(r.initialName, "*.ps;*.eps;*.emf;*.ngp;*.png;*.svg;*.svgz;*.pdf;*.xyz");
  EXPECT_EQ(r.defaultExtension, "");
  EXPECT_EQ(r.flags, 6u);
}

TEST_F(ExportCommands, CopyPutsMetafileSvgAndPngOnTheClipboard) {
  openData("four.xyz", kFourAtoms);
  send(ID_EDIT_COPY);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_FALSE(platform.clipboardIsOpen);
  ASSERT_EQ(platform.clipboard.size(), 3u);
  // The picture pasted later is the one at the copy, not the scene of the paste.
  const std::string emfAtCopy = platform.paste("image/x-emf");
  // The clipboard holds functions that produce the data on request, so one that read the live
  // scene would now give a different metafile.
  scene().backR = 0;
  send(ID_REDRAW);
  const std::string emf = platform.paste("image/x-emf");
  const std::string svg = platform.paste("image/svg+xml");
  const std::string png = platform.paste("image/png");
  EXPECT_EQ(emf.substr(0, 4), std::string("\x01\x00\x00\x00", 4));
  EXPECT_EQ(emf, emfAtCopy);
  EXPECT_EQ(scene().backR, 0);  // and the scene is the current one again
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // 70 mm is 70 / 25.4 inches, and at 72 points each that is 198.4252.
  EXPECT_NE(svg.find("width=\"198.4252pt\""), std::string::npos);  // 70 mm
  QImage image;
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG"));
  // 700 pixels over the same 70 mm are 10 per mm, which is the 10000 per metre checked next.
  EXPECT_EQ(image.size(), QSize(700, 700));
  EXPECT_EQ(image.dotsPerMeterX(), 10000);  // 254 dots per inch
  // White background corners, the black outline (antialiased) somewhere inside.
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
  bool dark = false;
  // The search stops at the first dark pixel. The limit of 64 out of 255 leaves room for an
  // outline blended with its surroundings.
  for (int y = 0; y < 700 && !dark; ++y)
    for (int x = 0; x < 700 && !dark; ++x) dark = image.pixelColor(x, y).lightness() < 64;
  EXPECT_TRUE(dark);
}

TEST_F(ExportCommands, ClipboardFailuresGiveTheirMessages) {
  openData("four.xyz", kFourAtoms);
  struct Case {
    bool failOpen, failEmpty, failSet;
    const char* message;
    int closes;
  };
  // A clipboard that never opened must not be closed, hence 0; once it is open, a later failure
  // still has to close it exactly once.
  const Case cases[] = {
      {true, false, false, "Cannot open the Clipboard", 0},
      {false, true, false, "Cannot empty the Clipboard", 1},
      {false, false, true, "Unable to set Clipboard data", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    platform.messages.clear();
    platform.clipboard = {ClipboardItem{"text/plain", [] { return std::string("kept"); }}};
    platform.clipboardCloses = 0;
    platform.failOpenClipboard = c.failOpen;
    platform.failEmptyClipboard = c.failEmpty;
    platform.failSetClipboard = c.failSet;
    send(ID_EDIT_COPY);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::App);
    EXPECT_EQ(platform.messages[0].caption, "Zelto");
    EXPECT_EQ(platform.messages[0].text, c.message);
    EXPECT_EQ(platform.clipboardCloses, c.closes);
    EXPECT_FALSE(platform.clipboardIsOpen);
    // When setting the data fails, the clipboard has been emptied by then, so the old content is
    // checked only for the two earlier failures.
    if (c.failOpen || c.failEmpty) {
      ASSERT_EQ(platform.clipboard.size(), 1u);
      EXPECT_EQ(platform.paste("text/plain"), "kept");
    }
  }
}

TEST_F(ExportCommands, CopyAndSaveAsAreDroppedWithoutAtoms) {
  send(ID_EDIT_COPY);
  send(ID_EDIT_SAVE_AS);
  EXPECT_TRUE(platform.fileRequests.empty());
  EXPECT_TRUE(platform.clipboard.empty());
  EXPECT_EQ(platform.clipboardCloses, 0);
}

// Renders the first page of a PDF at 100 dots per inch with Ghostscript.
QImage rasterisePdf(const QString& pdf, const QString& png) {
  QProcess gs;
  gs.start("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r100", "-sOutputFile=" + png, pdf});
  // A missing gs also ends here, since waitForFinished() returns false for a process that did not
  // start. The null image is caught by the caller's ASSERT.
  if (!gs.waitForFinished(60000) || gs.exitCode() != 0) return {};
  return QImage(png);
}

TEST_F(ExportCommands, PrintedPageHoldsThe160MmSquareAnInchFromTheTopLeft) {
  openData("four.xyz", kFourAtoms);
  scene().backR = 0, scene().backG = 0, scene().backB = 255;
  scene().lastAtom = -1;  // background only: its square is the picture's extent
  // Drawn straight onto the printer (the preview), and drawn into a page first, then
  // sent (a print off the window's thread).
  const std::pair<const char*, void (*)(QPrinter&)> ways[] = {
      {"direct", [](QPrinter& p) { printPicture(p); }},
      {"drawn first, then sent", [](QPrinter& p) { printInBackground(p); }},
  };
  for (const auto& [name, print] : ways) {
    SCOPED_TRACE(name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QString("page %1.pdf").arg(name));
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins, positions are counted from the edge of the paper, as the pixel checks
    // assume.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    print(printer);
    // The file is looked for straight after the call, so both ways have to be finished when they
    // return.
    ASSERT_TRUE(QFile::exists(pdf));
    const QImage page = rasterisePdf(pdf, dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull()) << "Ghostscript could not render the PDF";
    // 100 dpi: the square runs from 25.4 mm (100 px) to 184.6 mm (726.8 px).
    const QColor blue(0, 0, 255), white(255, 255, 255);
    // The samples lie about 3 to 4 pixels inside or outside the edges, so smoothing or rounding
    // there does not change the result.
    EXPECT_EQ(page.pixelColor(103, 103), blue);
    EXPECT_EQ(page.pixelColor(723, 723), blue);
    EXPECT_EQ(page.pixelColor(103, 723), blue);
    EXPECT_EQ(page.pixelColor(96, 400), white);
    EXPECT_EQ(page.pixelColor(400, 96), white);
    EXPECT_EQ(page.pixelColor(731, 400), white);
    EXPECT_EQ(page.pixelColor(400, 731), white);
    // An A4 page is about 1169 pixels high at this resolution, so row 900 is still paper, well
    // below the square.
    EXPECT_EQ(page.pixelColor(400, 900), white);  // one square page picture, the rest of the A4 blank
  }
}

}  // namespace

namespace {

TEST_F(ExportCommands, PreviewShowsExactlyOnePage) {
  openData("four.xyz", kFourAtoms);
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewWidget preview(&printer);
  int paints = 0;
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) {
    ++paints;
    printPicture(*p);
  });
  // updatePreview() emits paintRequested before it returns, so the count can be read at once.
  preview.updatePreview();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(preview.pageCount(), 1);
}

}  // namespace
