// PNG, SVG and PDF files as real programs read them: ImageMagick for PNG, xmllint and
// librsvg for SVG, qpdf and poppler for PDF. Vector pictures are rendered at four times
// their size, PNG pictures made four times as large, and checked by their pixels: fills,
// outlines, axes and background; shaded against flat; files without the hidden discs
// against the full files, pixel for pixel.

#include <gtest/gtest.h>

#include <random>

#include "io/safe_file_writer.h"
#include "render/disc_raster.h"
#include "render/pdf_file.h"
#include "render/picture.h"
#include "render/picture_files.h"
#include "render/png_file.h"
#include "render/svg_file.h"
#include "tests/support/real_readers.h"
#include "tests/support/required_program.h"
#include "two_atom_scene.h"

namespace fs = std::filesystem;
using readers::Rgb;

namespace {

constexpr int kZoom = 4;  // device pixels per picture unit in every rendering here

// Two discs on a yellow square of 200 units (times scale) with the axes: the far one red
// with a blue outline at the centre, the near one green with a black outline up and right.
Picture twoDiscPicture(double scale = 1) {
  Picture p;
  p.width = p.height = static_cast<int>(200 * scale);
  p.dpi = 300;
  p.background = true;
  p.backColour = rgbColour(255, 255, 0);
  p.fill[0] = rgbColour(255, 0, 0), p.line[0] = rgbColour(0, 0, 255);
  p.fill[1] = rgbColour(0, 255, 0), p.line[1] = rgbColour(0, 0, 0);
  p.discs = {{100 * scale, 100 * scale, 40 * scale, 0, 0}, {140 * scale, 60 * scale, 20 * scale, 1, 1}};
  // The axes, through pixel centres as the window's lines run.
  const PicturePoint centre{100 * scale + 0.5, 100 * scale + 0.5};
  p.lines = {{centre, {170 * scale + 0.5, 100 * scale + 0.5}, rgbColour(255, 0, 0)},
             {centre, {100 * scale + 0.5, 40 * scale + 0.5}, rgbColour(0, 255, 0)},
             {centre, {60 * scale + 0.5, 140 * scale + 0.5}, rgbColour(0, 0, 255)}};
  return p;
}

// Checks the two-disc picture drawn at zoom device pixels per unit of its scaled size.
// The outlines are one unit wide, inside the radius: checked half a unit inside it.
void expectTwoDiscSpots(const readers::Picture& picture, double scale, double zoom) {
  struct Spot {
    const char* what;
    double x, y;      // units of the picture at scale 1
    double inX, inY;  // then this far, in units of the scaled picture
    Rgb colour;
    int tolerance = 8;
  };
  const Spot spots[] = {
      {"background", 10, 10, 0, 0, {255, 255, 0}},
      {"background, lower right", 190, 190, 0, 0, {255, 255, 0}},
      {"far disc fill", 115, 85, 0, 0, {255, 0, 0}},
      {"far disc outline", 100, 140, 0, -0.5, {0, 0, 255}},
      {"near disc fill", 140, 60, 0, 0, {0, 255, 0}},
      {"near disc outline", 160, 60, -0.5, 0, {0, 0, 0}},
      {"x axis", 165, 100, 0, 0.5, {255, 0, 0}},  // the lines run through pixel centres
      {"y axis", 100, 50, 0.5, 0, {0, 255, 0}},
      // A diagonal line one pixel wide covers no pixel whole.
      {"z axis", 65, 135, 0.5, 0.5, {0, 0, 255}, 48},
  };
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.what);
    const double x = spot.x * scale + spot.inX, y = spot.y * scale + spot.inY;
    const Rgb seen = picture.at(static_cast<int>(x * zoom), static_cast<int>(y * zoom));
    EXPECT_TRUE(readers::near(seen, spot.colour, spot.tolerance)) << seen.r << " " << seen.g << " " << seen.b;
  }
}

// The pixel at a picture point, in a rendering at kZoom.
Rgb pixelAt(const readers::Picture& picture, double x, double y) {
  return picture.at(static_cast<int>(x * kZoom), static_cast<int>(y * kZoom));
}

// A crowd of discs in three colours, most of them hidden behind later ones.
Picture crowdPicture(unsigned seed) {
  Picture p;
  p.width = p.height = 100;
  p.background = true;
  p.backColour = rgbColour(250, 250, 250);
  const Colour fills[] = {rgbColour(200, 30, 30), rgbColour(30, 160, 60), rgbColour(40, 60, 220)};
  for (int sp = 0; sp < 3; ++sp) p.fill[std::size_t(sp)] = fills[sp], p.line[std::size_t(sp)] = rgbColour(0, 0, 0);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> place(10, 90), radius(3, 12);
  for (int i = 0; i < 400; ++i) p.discs.push_back({place(rng), place(rng), radius(rng), i, i % 3});
  roundDiscsForText(p);
  return p;
}

class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"rsvg-convert", "xmllint", "pdftoppm", "qpdf", "convert", "identify"})
      REQUIRE_PROGRAM(program);
    dir_ = fs::temp_directory_path() / ("zelto_picture_files_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    EXPECT_TRUE(writeFileSafely(path.string(), bytes));
    return path;
  }

  // The SVG rendered by librsvg at kZoom times the picture's size, over background.
  std::optional<readers::Picture> renderSvg(const Picture& p, const std::string& name,
                                            const char* background = "white") {
    const fs::path svg = write(name + ".svg", svgText(p));
    const fs::path png = dir_ / (name + ".png"), ppm = dir_ / (name + ".ppm");
    const std::string dpi = std::to_string(kZoom * p.dpi);
    const readers::RunResult render =
        readers::run("rsvg-convert --dpi-x " + dpi + " --dpi-y " + dpi + " -b '" + background + "' -o " +
                         readers::quoted(png) + " " + readers::quoted(svg),
                     dir_);
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.err, "");
    EXPECT_EQ(readers::run("convert " + readers::quoted(png) + " " + readers::quoted(ppm), dir_).status, 0);
    return readers::readPpm(ppm);
  }

  // The PDF rendered by poppler at kZoom times the picture's size (on white paper).
  std::optional<readers::Picture> renderPdf(const Picture& p, const std::string& name) {
    const std::optional<std::string> bytes = pdfBytes(p);
    EXPECT_TRUE(bytes);
    if (!bytes) return std::nullopt;
    const fs::path pdf = write(name + ".pdf", *bytes);
    const readers::RunResult render = readers::run("pdftoppm -singlefile -r " + std::to_string(kZoom * p.dpi) + " " +
                                                       readers::quoted(pdf) + " " + readers::quoted(dir_ / name),
                                                   dir_);
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.err, "");
    return readers::readPpm(dir_ / (name + ".ppm"));
  }

  // The PNG as ImageMagick reads it, flattened over background (for clear pixels).
  std::optional<readers::Picture> readPng(const Picture& p, const std::string& name, const char* background = "white") {
    const std::optional<std::string> bytes = pngBytes(rasterisePicture(p), p.dpi);
    EXPECT_TRUE(bytes);
    if (!bytes) return std::nullopt;
    const fs::path png = write(name + ".png", *bytes), ppm = dir_ / (name + "_png.ppm");
    const readers::RunResult convert = readers::run(
        "convert " + readers::quoted(png) + " -background '" + background + "' -flatten " + readers::quoted(ppm), dir_);
    EXPECT_EQ(convert.status, 0) << convert.err;
    EXPECT_EQ(convert.err, "");
    return readers::readPpm(ppm);
  }

  fs::path dir_;
};

TEST_F(PictureFilesTest, PngAsImageMagickReadsIt) {
  const Picture p = twoDiscPicture(4);
  const auto picture = readPng(p, "two");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 800);
  EXPECT_EQ(picture->height, 800);
  expectTwoDiscSpots(*picture, 4, 1);
  // The resolution is stored (as 11811 dots per metre).
  const readers::RunResult identify =
      readers::run("identify -units PixelsPerInch -format '%x %y' " + readers::quoted(dir_ / "two.png"), dir_);
  EXPECT_EQ(identify.out, "300 300");
  // Antialiased: the far disc's edge blends its outline with the background.
  bool blended = false;
  for (int x = 236; x <= 244 && !blended; ++x) {
    const Rgb seen = picture->at(x, 400);
    blended = !readers::near(seen, Rgb{0, 0, 255}, 8) && !readers::near(seen, Rgb{255, 255, 0}, 8);
  }
  EXPECT_TRUE(blended);
}

TEST_F(PictureFilesTest, SvgIsValidAndLibrsvgDrawsThePicture) {
  const Picture p = twoDiscPicture();
  const fs::path svg = write("check.svg", svgText(p));
  const readers::RunResult lint = readers::run("xmllint --noout " + readers::quoted(svg), dir_);
  EXPECT_EQ(lint.status, 0);
  EXPECT_EQ(lint.err, "");
  const auto picture = renderSvg(p, "two");
  ASSERT_TRUE(picture);
  // 200 units at 300 dots per inch, drawn at 1200: the physical size is right.
  EXPECT_EQ(picture->width, 800);
  EXPECT_EQ(picture->height, 800);
  expectTwoDiscSpots(*picture, 1, kZoom);
}

TEST_F(PictureFilesTest, CompressedSvgIsTheSvgGzippedAndReadersTakeIt) {
  REQUIRE_PROGRAM("gzip");
  loadTwoAtomScene();
  PictureOptions options;
  options.width = options.height = 200;
  const std::optional<std::string> svg = pictureFileBytes(PictureFileKind::Svg, pictureInput(scene()), options);
  const std::optional<std::string> svgz = pictureFileBytes(PictureFileKind::Svgz, pictureInput(scene()), options);
  ASSERT_TRUE(svg && svgz);
  EXPECT_LT(svgz->size(), svg->size());
  const fs::path plain = write("two.svg", *svg), compressed = write("two.svgz", *svgz);
  const readers::RunResult unzipped = readers::run("gzip -dc " + readers::quoted(compressed), dir_);
  EXPECT_EQ(unzipped.status, 0) << unzipped.err;
  EXPECT_EQ(unzipped.out, *svg);
  const readers::RunResult lint = readers::run("xmllint --noout " + readers::quoted(compressed), dir_);
  EXPECT_EQ(lint.status, 0) << lint.err;
  for (const fs::path& file : {plain, compressed}) {
    const readers::RunResult render = readers::run(
        "rsvg-convert -b white -o " + readers::quoted(file.string() + ".png") + " " + readers::quoted(file), dir_);
    EXPECT_EQ(render.status, 0) << render.err;
  }
  const readers::RunResult same = readers::run(
      "cmp " + readers::quoted(plain.string() + ".png") + " " + readers::quoted(compressed.string() + ".png"), dir_);
  EXPECT_EQ(same.status, 0) << "librsvg draws the compressed file differently";
  resetScene();
}

TEST_F(PictureFilesTest, PdfIsValidAndPopplerDrawsThePicture) {
  const Picture p = twoDiscPicture();
  const fs::path pdf = write("check.pdf", *pdfBytes(p));
  const readers::RunResult check = readers::run("qpdf --check " + readers::quoted(pdf), dir_);
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
  const auto picture = renderPdf(p, "two");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 800);
  EXPECT_EQ(picture->height, 800);
  expectTwoDiscSpots(*picture, 1, kZoom);
}

TEST_F(PictureFilesTest, TransparentLeavesOutTheBackgroundSquare) {
  Picture p = twoDiscPicture();
  p.background = false;
  p.transparent = true;
  const auto svg = renderSvg(p, "clear", "#ff00ff");
  const auto pdf = renderPdf(p, "clear");
  Picture large = twoDiscPicture(kZoom);
  large.background = false;
  large.transparent = true;
  const auto png = readPng(large, "clear", "#ff00ff");
  ASSERT_TRUE(svg && pdf && png);
  EXPECT_EQ(pixelAt(*png, 10, 10), (Rgb{255, 0, 255}));
  EXPECT_TRUE(readers::near(pixelAt(*png, 140, 60), Rgb{0, 255, 0}, 8));
  EXPECT_EQ(pixelAt(*svg, 10, 10), (Rgb{255, 0, 255}));    // what lies behind shows
  EXPECT_EQ(pixelAt(*pdf, 10, 10), (Rgb{255, 255, 255}));  // the paper
  EXPECT_TRUE(readers::near(pixelAt(*pdf, 140, 60), Rgb{0, 255, 0}, 8));
}

TEST_F(PictureFilesTest, HiddenDiscsLeftOutGiveTheSamePixels) {
  for (unsigned seed : {7u, 8u}) {
    SCOPED_TRACE(seed);
    const Picture full = crowdPicture(seed);
    Picture culled = full;
    leaveOutHiddenDiscs(culled);
    ASSERT_LT(culled.discs.size(), full.discs.size() * 3 / 4) << "the crowd hides too few discs";
    const std::string tag = std::to_string(seed);
    const auto svgFull = renderSvg(full, "full" + tag), svgCulled = renderSvg(culled, "culled" + tag);
    const auto pdfFull = renderPdf(full, "full" + tag), pdfCulled = renderPdf(culled, "culled" + tag);
    ASSERT_TRUE(svgFull && svgCulled && pdfFull && pdfCulled);
    EXPECT_TRUE(svgFull->pixels == svgCulled->pixels) << "librsvg shows a difference";
    EXPECT_TRUE(pdfFull->pixels == pdfCulled->pixels) << "poppler shows a difference";
  }
}

TEST_F(PictureFilesTest, ShadingChangesOnlyTheInsideOfTheCircles) {
  Picture flat = twoDiscPicture(), largeFlat = twoDiscPicture(kZoom);
  flat.lines.clear();
  largeFlat.lines.clear();
  Picture shaded = flat, largeShaded = largeFlat;
  shaded.shaded = largeShaded.shaded = true;
  const auto pictures = {std::pair{renderSvg(flat, "flat"), renderSvg(shaded, "shaded")},
                         std::pair{renderPdf(flat, "flat"), renderPdf(shaded, "shaded")},
                         std::pair{readPng(largeFlat, "flat"), readPng(largeShaded, "shaded")}};
  for (const auto& [a, b] : pictures) {
    ASSERT_TRUE(a && b);
    int changedInside = 0;
    for (int y = 0; y < a->height; ++y)
      for (int x = 0; x < a->width; ++x) {
        const double u = (x + 0.5) / kZoom, v = (y + 0.5) / kZoom;
        // Inside the fills: within the outline ring of either disc, less half a unit.
        const bool inFill = std::hypot(u - 100, v - 100) < 38.5 || std::hypot(u - 140, v - 60) < 18.5;
        const bool outside = std::hypot(u - 100, v - 100) > 40.5 && std::hypot(u - 140, v - 60) > 20.5;
        if (outside) {
          ASSERT_EQ(a->at(x, y), b->at(x, y)) << "outside the circles at " << x << ", " << y;
        } else if (inFill && !(a->at(x, y) == b->at(x, y))) {
          ++changedInside;
        }
      }
    EXPECT_GT(changedInside, 1000);
    // The outline stays; the light comes from the upper left.
    EXPECT_TRUE(readers::near(pixelAt(*b, 100, 139.9), Rgb{0, 0, 255}, 8));
    const Rgb upperLeft = pixelAt(*b, 88, 88), lowerRight = pixelAt(*b, 120, 120);
    EXPECT_GT(upperLeft.g + upperLeft.b, lowerRight.g + lowerRight.b + 100);
  }
}

}  // namespace
