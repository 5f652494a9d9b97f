// Sticks of a shaded picture are cylinders lit as the spheres are: across a stick the
// side toward the light (upper left) is brighter, in the pixels of the PNG and in the
// SVG and PDF files as their real readers draw them.

#include "render/stick_shading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "render/disc_raster.h"
#include "render/picture_files.h"
#include "tests/support/real_readers.h"
#include "bonded_pair_scene.h"

namespace fs = std::filesystem;

namespace {

int channel(Colour c, int shift) { return static_cast<int>((c >> shift) & 0xFFu); }

// The five stops drawn linearly, as SVG and PDF draw them, give the gradient the pixels
// take: the outputs agree to a unit of colour everywhere across the stick.
TEST(StickShadingTest, TheStopsAreTheGradientOfThePixels) {
  for (const Colour fill : {rgbColour(200, 30, 90), rgbColour(255, 255, 255), rgbColour(0, 0, 0)})
    for (const double focus : {-0.55, -0.2, 0.0, 0.37}) {
      SCOPED_TRACE(testing::Message() << "fill " << fill << ", focus " << focus);
      const std::array<GradientStop, 5> stops = stickStops(fill, focus);
      for (std::size_t k = 1; k < stops.size(); ++k) ASSERT_LE(stops[k - 1].offset, stops[k].offset);
      for (double across = -1.0; across <= 1.0; across += 1.0 / 64) {
        const double offset = (across + 1.0) / 2.0;
        std::size_t k = 1;
        while (k + 1 < stops.size() && stops[k].offset < offset) ++k;
        const double f = (offset - stops[k - 1].offset) / (stops[k].offset - stops[k - 1].offset);
        const Colour exact = sphereColourAt(sphereStops(fill), stickGradientPosition(across, focus));
        for (int shift : {0, 8, 16}) {
          const double linear = channel(stops[k - 1].colour, shift) +
                                (channel(stops[k].colour, shift) - channel(stops[k - 1].colour, shift)) * f;
          EXPECT_NEAR(linear, channel(exact, shift), 1.0) << "across " << across;
        }
      }
    }
}

constexpr int kSide = 400;

PictureOptions shadedSquare(bool shaded) {
  PictureOptions options;
  options.width = options.height = kSide;
  options.shaded = shaded;
  return options;
}

// The pictures as drawn: the PNG by the rasteriser itself, SVG by librsvg, PDF by poppler.
using Draw =
    std::function<std::optional<readers::Picture>(const PictureInput&, const PictureOptions&, const fs::path&)>;

std::optional<readers::Picture> rasterised(const PictureInput& in, const PictureOptions& options, const fs::path&) {
  const PixelImage image = rasterisePicture(pictureOf(in, options));
  readers::Picture picture;
  picture.width = image.width, picture.height = image.height;
  picture.pixels.assign(image.bytes.begin(), image.bytes.end());
  return picture;
}

std::optional<readers::Picture> readBack(PictureFileKind kind, const std::string& command, const PictureInput& in,
                                         const PictureOptions& options, const fs::path& dir) {
  const std::optional<std::string> bytes = pictureFileBytes(kind, in, options);
  if (!bytes) return std::nullopt;
  std::ofstream(dir / "picture", std::ios::binary) << *bytes;
  const readers::RunResult result = readers::run(command, dir);
  if (result.status != 0) return std::nullopt;
  return readers::readPpm(dir / "picture.ppm");
}

std::optional<readers::Picture> svgByLibrsvg(const PictureInput& in, const PictureOptions& options,
                                             const fs::path& dir) {
  const std::string side = std::to_string(kSide), d = dir.string();
  return readBack(PictureFileKind::Svg,
                  "rsvg-convert -w " + side + " -h " + side + " -o '" + d + "/picture.png' '" + d +
                      "/picture' && convert '" + d + "/picture.png' '" + d + "/picture.ppm'",
                  in, options, dir);
}

std::optional<readers::Picture> pdfByPoppler(const PictureInput& in, const PictureOptions& options,
                                             const fs::path& dir) {
  const std::string d = dir.string();
  return readBack(PictureFileKind::Pdf,
                  "pdftoppm -r " + std::to_string(options.dpi) + " -singlefile '" + d + "/picture' '" + d + "/picture'",
                  in, options, dir);
}

int brightness(const readers::Picture& p, double x, double y) {
  const readers::Rgb c = p.at(static_cast<int>(x), static_cast<int>(y));
  return c.r + c.g + c.b;
}

TEST(StickShadingTest, ShadedSticksAreLitFromTheSpheresSide) {
  struct Output {
    const char* name;
    const char* program;  // the reader it needs, or nullptr
    Draw draw;
  };
  const Output outputs[] = {
      {"PNG", nullptr, rasterised},
      {"SVG", "rsvg-convert", svgByLibrsvg},
      {"PDF", "pdftoppm", pdfByPoppler},
  };
  struct Bond {
    const char* name;
    std::array<double, 3> partner;
    double litX, litY;  // the unit step on the picture toward the lit side
  };
  const Bond bonds[] = {{"horizontal", {3.0, 0.0, 0.0}, 0.0, -1.0}, {"vertical", {0.0, -3.0, 0.0}, -1.0, 0.0}};
  const fs::path dir = fs::temp_directory_path() / ("zelto_sticks_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const Output& output : outputs) {
    if (output.program != nullptr && !onPath(output.program)) {
      EXPECT_FALSE(runningOnCi()) << output.program << " is missing";
      continue;
    }
    for (const Bond& bond : bonds) {
      SCOPED_TRACE(testing::Message() << output.name << ", " << bond.name);
      loadBondedPair(bond.partner);
      scene().radiusFactor[0] = 0.5;  // both halves leave their discs
      const PictureInput in = pictureInput(scene());
      const Picture p = pictureOf(in, shadedSquare(true));
      ASSERT_EQ(p.lines.size(), 2u);
      const Picture::Line& half = p.lines[0];
      const Disc& disc = p.discs[static_cast<std::size_t>(half.afterDiscs)];
      // A point of the stick beyond its disc, and a quarter width to either side of it.
      const double sx = half.from.x + 0.75 * (half.to.x - half.from.x);
      const double sy = half.from.y + 0.75 * (half.to.y - half.from.y), across = half.width / 4;
      for (const bool shaded : {true, false}) {
        const std::optional<readers::Picture> seen = output.draw(in, shadedSquare(shaded), dir);
        ASSERT_TRUE(seen) << "the picture could not be drawn";
        ASSERT_EQ(seen->width, kSide);
        const int lit = brightness(*seen, sx + bond.litX * across, sy + bond.litY * across);
        const int dark = brightness(*seen, sx - bond.litX * across, sy - bond.litY * across);
        const int sphereLit = brightness(*seen, disc.x + bond.litX * disc.r / 2, disc.y + bond.litY * disc.r / 2);
        const int sphereDark = brightness(*seen, disc.x - bond.litX * disc.r / 2, disc.y - bond.litY * disc.r / 2);
        if (shaded) {
          EXPECT_GT(lit, dark + 30) << "stick";
          EXPECT_GT(sphereLit, sphereDark + 30) << "sphere";
        } else {
          EXPECT_NEAR(lit, dark, 6) << "flat stick";
        }
      }
    }
  }
  fs::remove_all(dir);
}

}  // namespace
