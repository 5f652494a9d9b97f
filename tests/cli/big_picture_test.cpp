// Pictures at the largest size and work that runs out of memory, through the whole
// command line in a child process: a large picture is drawn, and running out of memory
// is a "Warning !" message naming the file and exit status 1, never an abort, with no
// file left half-written.

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/headless.h"
#include "model/scene_state.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

class BigPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zelto-big-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  // The command line with args in a child; its standard error goes to err.txt.
  ChildEnd run(std::vector<std::string> args, std::optional<std::size_t> headroom = std::nullopt) const {
    args.insert(args.begin(), "zelto");
    return runInChild(
        [&args] {
          resetScene();
          std::vector<char*> argv;
          for (std::string& a : args) argv.push_back(a.data());
          return runHeadless(static_cast<int>(argv.size()), argv.data());
        },
        path("err.txt"), headroom);
  }

  // A native atom file of n carbon atoms at random in a 10 A box.
  void writeAtoms(const std::string& name, int n) const {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> place(0, 10);
    std::ostringstream out;
    out << "# " << n << " atoms\n";
    out.precision(5);
    out << std::fixed;
    for (int i = 0; i < n; ++i) out << place(rng) << ' ' << place(rng) << ' ' << place(rng) << " C\n";
    write(name, out.str());
  }

  fs::path dir_;
};

// The parameter file of one species C (the count is the last index) with a fill colour,
// atoms of the given radius.
std::string paramFile(const std::string& radius) {
  return "--- Parameter file for Zelto ---\r\nTop Orientation (1:+x,2:+y,3:+z,4:-x,5:-y,6:-z)\r\n3\r\n"
         "phi (deg)\r\n75\r\ntheta (deg)\r\n5\r\nalpha (deg)\r\n50\r\n"
         "Distance to the Center of Atoms ( from View point )\r\n30.\r\n"
         "Radius of Atoms ( standard value )\r\n" +
         radius +
         "\r\nCenter point to see. X,Y,Z.\r\n5.\r\n5.\r\n5.\r\nEdge length of the screen\r\n7.\r\n"
         "Back Ground Color. R,G,B.\r\n255\r\n255\r\n255\r\nNumber of Species.\r\n0\r\n"
         "-------\r\nname\r\nC\r\nrelative radius factor.\r\n1.\r\nFill color R,G,B.\r\n200\r\n40\r\n20\r\n"
         "Line color R,G,B.\r\n0\r\n0\r\n0\r\n";
}

using Pixel = std::array<int, 3>;

// The RGB pixels at the given places of an 8-bit RGB PNG whose rows all use the "Sub"
// filter (as the writer makes them), its size in width and height; empty when unreadable.
std::map<std::pair<int, int>, Pixel> pngPixels(const std::string& png, const std::vector<std::pair<int, int>>& places,
                                               int& width, int& height) {
  std::map<std::pair<int, int>, Pixel> found;
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(std::uint8_t(png[at])) << 24 | std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint32_t(std::uint8_t(png[at + 3]));
  };
  if (png.size() < 33 || png.compare(12, 4, "IHDR") != 0 || png[25] != 2) return found;
  width = int(be32(16)), height = int(be32(20));
  const std::size_t stride = std::size_t(width) * 3 + 1;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return found;
  std::vector<unsigned char> row(stride);
  std::size_t filled = 0;
  int y = 0;
  for (std::size_t at = 8; at + 12 <= png.size() && y < height;) {
    const std::uint32_t length = be32(at);
    const bool data = png.compare(at + 4, 4, "IDAT") == 0;
    if (data) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(png.data() + at + 8));
      z.avail_in = length;
      while (z.avail_in > 0 && y < height) {
        z.next_out = row.data() + filled;
        z.avail_out = static_cast<uInt>(stride - filled);
        const int status = inflate(&z, Z_NO_FLUSH);
        filled = stride - z.avail_out;
        if (filled == stride) {
          for (const auto& [px, py] : places)
            if (py == y && row[0] == 1) {
              Pixel sum{0, 0, 0};  // undoes "Sub": each byte adds the one a pixel to its left
              for (int x = 0; x <= px; ++x)
                for (int c = 0; c < 3; ++c) sum[c] = (sum[c] + row[1 + std::size_t(x) * 3 + std::size_t(c)]) & 0xFF;
              found[{px, py}] = sum;
            }
          filled = 0;
          ++y;
        }
        if (status != Z_OK && status != Z_STREAM_END) break;
        if (status == Z_STREAM_END) break;
      }
    }
    at += 12 + length;
  }
  inflateEnd(&z);
  return found;
}

// The case: 4,097 atoms whose discs each cover the whole 32768 x 32768 picture,
// 4.3 billion tile listings, which overflowed 32-bit offsets and crashed. It is drawn.
TEST_F(BigPictureTest, TheLargestPictureOfLargeDiscsIsDrawn) {
  if (kSanitizedBuild) GTEST_SKIP() << "a 3 GiB picture is too slow under the sanitizers";
  writeAtoms("atoms.dat", 4097);
  write("large.zlp", paramFile("500."));
  const ChildEnd end =
      run({"--param", path("large.zlp"), "--export", path("big.png"), "--size", "32768x32768", path("atoms.dat")});
  ASSERT_TRUE(end.exited) << "signal " << end.signal;
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(read("err.txt"), "");
  int width = 0, height = 0;
  const std::vector<std::pair<int, int>> places{{0, 0}, {32767, 0}, {16384, 16384}, {100, 32767}, {32767, 32767}};
  const auto pixels = pngPixels(read("big.png"), places, width, height);
  EXPECT_EQ(width, 32768);
  EXPECT_EQ(height, 32768);
  ASSERT_EQ(pixels.size(), places.size());
  // The nearest disc covers the whole picture: its fill everywhere.
  for (const auto& [place, pixel] : pixels)
    EXPECT_EQ(pixel, (Pixel{200, 40, 20})) << place.first << ", " << place.second;
}

// The address space a little above what the child has mapped: what needs more runs out.
TEST_F(BigPictureTest, RunningOutOfMemoryIsAWarningAndExitStatus1) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizers reserve more address space than any limit allows";
  writeAtoms("atoms.dat", 27);
  write("old.png", "the picture before");
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  // A million atoms, natively and as XYZ, each read into a few arrays of a million.
  {
    std::ostringstream xyz, native;
    xyz << "1000000\nmany\n";
    native << "# a million atoms\n";
    for (int i = 0; i < 1000000; ++i) {
      const std::string place =
          std::to_string(i % 100) + ".5 " + std::to_string(i / 100 % 100) + ".25 " + std::to_string(i / 10000) + ".75";
      xyz << "C " << place << '\n';
      native << place << " C\n";
    }
    write("many.xyz", xyz.str());
    write("many.dat", native.str());
  }
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::size_t headroom;
    std::string err;
    std::set<std::string> files;  // besides the inputs and err.txt
  };
  const Case cases[] = {
      {"a 3 GiB picture: the PNG alone fails, the old file stays, the others are written",
       {"--export", path("old.png"), "--export", path("pic.eps"), "--size", "32768x32768", path("atoms.dat")},
       256 * kMiB,
       "Warning !: Not enough memory to make the PNG File old.png.\n",
       {"pic.eps"}},
      {"loading a native atom file",
       {"--export", path("many.eps"), path("many.dat")},
       24 * kMiB,
       "Warning !: Not enough memory to read many.dat.\n",
       {}},
      {"loading an XYZ file",
       {"--export", path("many.eps"), path("many.xyz")},
       24 * kMiB,
       "Warning !: Not enough memory to read many.xyz.\n",
       {}},
  };
  const std::set<std::string> inputs{"atoms.dat", "old.png", "many.xyz", "many.dat", "err.txt"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildEnd end = run(c.args, c.headroom);
    ASSERT_TRUE(end.exited) << "signal " << end.signal;
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(read("err.txt"), c.err);
    std::set<std::string> expected = inputs;
    expected.insert(c.files.begin(), c.files.end());
    EXPECT_EQ(files(), expected) << "no temporary file is left";
    EXPECT_EQ(read("old.png"), "the picture before");
    fs::remove(path("pic.eps"));
  }
}

}  // namespace
