// --select and --slab: the atoms written against a brute-force choice over the same
// file, and the usage errors with their places.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "tests/support/headless_folder_test.h"

namespace fs = std::filesystem;

namespace {

// Runs the program with a selection on a generated extended XYZ file and compares the x values it
// writes with those a predicate picks from the same atoms in memory. The atoms go from
// randomAtoms() through extendedXyz() to disk, and writtenX() reads the exported file back. A
// second test passes malformed options and expects exit status 2, a message with the offending
// text, and no image.
struct Atom {
  std::string species;
  double x, y, z, charge;
};

// The fixed seed gives the same atoms on each call. Species cycle O, H, Na, so O is the first
// species in the file, which the "type != 1" case relies on.
std::vector<Atom> randomAtoms(int count) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(0.0, 20.0), charge(-1.0, 1.0);
  const char* names[] = {"O", "H", "Na"};
  std::vector<Atom> atoms;
  for (int i = 0; i < count; ++i)
    atoms.push_back({names[i % 3], coordinate(random), coordinate(random), coordinate(random), charge(random)});
  return atoms;
}

std::string extendedXyz(const std::vector<Atom>& atoms) {
  std::ostringstream out;
  // 17 significant digits bring a double back unchanged from text, which the exact comparison of x
  // values needs.
  out.precision(17);
  out << atoms.size() << "\nProperties=species:S:1:pos:R:3:charge:R:1\n";
  for (const Atom& a : atoms) out << a.species << ' ' << a.x << ' ' << a.y << ' ' << a.z << ' ' << a.charge << '\n';
  return out.str();
}

// The x of every atom of the extended XYZ file this program wrote.
std::vector<double> writtenX(const std::string& path) {
  std::ifstream in(path);
  std::size_t count = 0;
  std::string line;
  in >> count;
  // The first getline ends the count line, the second skips the comment line.
  std::getline(in, line);
  std::getline(in, line);
  std::vector<double> xs;
  for (std::size_t i = 0; i < count && std::getline(in, line); ++i) {
    std::istringstream fields(line);
    std::string species;
    double x = 0;
    fields >> species >> x;
    xs.push_back(x);
  }
  return xs;
}

class SelectTest : public HeadlessFolderTest {
 protected:
  // A test calls this several times in a loop, so the scene is reset to keep one case from leaking
  // into the next.
  HeadlessOutcome run(std::vector<std::string> args) {
    resetScene();
    return HeadlessFolderTest::run(std::move(args));
  }
};

TEST_F(SelectTest, WrittenAtomsMatchABruteForceChoice) {
  const std::vector<Atom> atoms = randomAtoms(3000);
  write("atoms.extxyz", extendedXyz(atoms));
  struct Case {
    std::vector<std::string> options;
    std::function<bool(const Atom&)> chosen;
  };
  // Mirrors "1,0,2,11,4": the normal (1,0,2) has length sqrt(5), and offset 11 with width 4 spans
  // 11 - 2 to 11 + 2. For x = 5, z = 10 the distance is 25 / 2.236 = 11.18, inside.
  const auto inSlab = [](const Atom& a) {
    const double d = (a.x + 2 * a.z) / std::sqrt(5.0);
    return d >= 9.0 && d <= 13.0;
  };
  const Case cases[] = {
      {{"--select", "charge > 0.25 and z > 10 or species == \"Na\""},
       [](const Atom& a) { return (a.charge > 0.25 && a.z > 10) || a.species == "Na"; }},
      {{"--select", "not (x < 8) and index % 2 == 0"}, nullptr},
      {{"--slab", "1,0,2,11,4"}, inSlab},
      {{"--select", "type != 1", "--slab", "1,0,2,11,4"}, [&](const Atom& a) { return a.species != "O" && inSlab(a); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.front() + " " + c.options[1]);
    std::vector<std::string> args = c.options;
    for (const char* a : {"--export", "", "--export", ""}) args.emplace_back(a);
    // With two options the list has six entries, so these fill slots 3 and 5, the empty strings
    // after each --export.
    args[args.size() - 3] = path("out.xyz");
    args[args.size() - 1] = path("out.png");
    args.push_back(path("atoms.extxyz"));
    const HeadlessOutcome out = run(args);
    ASSERT_EQ(out.status, 0) << out.err;
    std::vector<double> expected;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      // A null predicate marks the case that needs the atom's zero-based position, which a
      // predicate over one Atom cannot see.
      const bool chosen = c.chosen ? c.chosen(atoms[i]) : !(atoms[i].x < 8) && i % 2 == 0;
      if (chosen) expected.push_back(atoms[i].x);
    }
    // Keeps the comparison from passing on an empty or tiny selection.
    ASSERT_GT(expected.size(), 50u);
    EXPECT_EQ(writtenX(path("out.xyz")), expected);
  }
}

TEST_F(SelectTest, UsageErrorsNameThePlaceAndWriteNothing) {
  write("atoms.extxyz", extendedXyz(randomAtoms(5)));
  struct Case {
    std::vector<std::string> options;
    const char* message;
  };
  // Places count from 1: "x >" has three characters, so its end is character 4.
  const Case cases[] = {
      {{"--select", "x >"}, "zelto: --select 'x >': expected a number, a name or (, found the end at character 4\n"},
      {{"--select", "charge > 0 and q < 1"},
       "zelto: --select 'charge > 0 and q < 1': unknown name \"q\" (known: x, y, z, "
       "index, id, type, species, charge) at character 16\n"},
      {{"--slab", "0,0,0,1,2"}, "zelto: --slab wants a normal NX,NY,NZ that is not zero, not '0,0,0,1,2'\n"},
      {{"--slab", "0,0,1,2"}, "zelto: --slab wants five numbers NX,NY,NZ,OFFSET,WIDTH, not '0,0,1,2'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[1]);
    std::vector<std::string> args = c.options;
    for (const std::string& a : {std::string("--export"), path("out.png"), path("atoms.extxyz")}) args.push_back(a);
    const HeadlessOutcome out = run(args);
    EXPECT_EQ(out.status, 2);
    // Compares just the start of the error output, so text after the message is allowed.
    EXPECT_EQ(out.err.substr(0, std::string(c.message).size()), c.message);
    EXPECT_FALSE(fs::exists(path("out.png")));
  }
}

}  // namespace
