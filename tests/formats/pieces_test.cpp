// The readers of line formats split a frame's atom lines into pieces read at once; the
// frames and messages are those of the reading in one piece, whatever the pieces and
// wherever the chunks of the stream end.

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/format_registry.h"
#include "formats/trajectory.h"

namespace {

// What one reading gave: the frames that could be read, in file order, and the messages as plain
// text. A refused frame leaves no gap in frames, so an index there is the frame's number in the
// file only when nothing was refused.
struct Reading {
  std::vector<Frame> frames;
  std::vector<std::string> messages;
};

// Reads all of bytes under one split. The split is set before buildIndex, so the scan and the
// frame reads both come after it. The name "f" is fixed because it appears in the messages, which
// must be equal between readings.
Reading readWith(const std::string& bytes, FormatId format, ReadSplit split) {
  Reading out;
  std::unique_ptr<Trajectory> trajectory = Trajectory::fromBytes(bytes, "f", format);
  trajectory->setSplit(split);
  trajectory->buildIndex();
  // A problem of the scan goes in before the frame messages and without a caption. The loop below
  // still runs, since frames may have been indexed before the problem.
  if (const auto problem = trajectory->indexProblem()) out.messages.push_back(problem->text);
  for (std::size_t i = 0; i < trajectory->frameCount(); ++i) {
    Messages messages;
    // A new Frame for each index, so that nothing of one frame can show up in the next. The frame
    // is kept only when readFrame succeeds, but its messages are kept either way.
    Frame frame;
    if (trajectory->readFrame(i, frame, messages)) out.frames.push_back(std::move(frame));
    for (const Message& m : messages) out.messages.push_back(m.caption + ": " + m.text);
  }
  return out;
}

// Numbers compared bit for bit, so that NaN (a value a file leaves out) equals NaN.
std::vector<std::uint64_t> bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> out;
  // The bit patterns are stricter than ==: 0.0 and -0.0 are equal as numbers but differ here, so a
  // sign lost from a value such as "-0e-2" in xyzText would be noticed.
  for (const double v : values) out.push_back(std::bit_cast<std::uint64_t>(v));
  return out;
}

// EXPECT is used for the plain values, so one call reports every difference it reaches. ASSERT
// guards the steps that would otherwise read something absent, and it leaves only this function,
// not the test that called it.
void expectSameFrame(const Frame& a, const Frame& b) {
  EXPECT_EQ(bits(a.x), bits(b.x));
  EXPECT_EQ(bits(a.y), bits(b.y));
  EXPECT_EQ(bits(a.z), bits(b.z));
  EXPECT_EQ(a.species, b.species);
  EXPECT_EQ(a.names, b.names);
  // Both cells must be present or both absent, because the block below tests only a.cell before it
  // dereferences b.cell.
  ASSERT_EQ(a.cell.has_value(), b.cell.has_value());
  if (a.cell) {
    EXPECT_EQ(a.cell->a, b.cell->a);
    EXPECT_EQ(a.cell->b, b.cell->b);
    EXPECT_EQ(a.cell->c, b.cell->c);
    EXPECT_EQ(a.cell->origin, b.cell->origin);
    EXPECT_EQ(a.cell->periodic, b.cell->periodic);
  }
  EXPECT_EQ(a.identity.ids, b.identity.ids);
  EXPECT_EQ(a.identity.atomNames, b.identity.atomNames);
  EXPECT_EQ(a.identity.nameTable, b.identity.nameTable);
  EXPECT_EQ(a.identity.residues, b.identity.residues);
  EXPECT_EQ(a.identity.residueTable, b.identity.residueTable);
  EXPECT_EQ(a.quantities.names, b.quantities.names);
  // The loop indexes b by the column count of a, so unequal counts must stop here.
  ASSERT_EQ(a.quantities.columns.size(), b.quantities.columns.size());
  for (std::size_t k = 0; k < a.quantities.columns.size(); ++k)
    EXPECT_EQ(bits(a.quantities.columns[k]), bits(b.quantities.columns[k])) << a.quantities.names[k];
}

// Messages come first and do not stop the comparison. If a split makes a frame fail, its message
// is then shown together with the frame count that differs.
void expectSameReading(const Reading& a, const Reading& b) {
  EXPECT_EQ(a.messages, b.messages);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (std::size_t f = 0; f < a.frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    expectSameFrame(a.frames[f], b.frames[f]);
  }
}

// Binary mode keeps "\r\n" as it is on platforms that translate line ends. A file that cannot be
// opened gives an empty string.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ReadingInPieces, EveryFixtureReadsAsInOnePiece) {
  int formatsSeen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZELTO_TEST_DATA) + "/formats")) {
    const std::string path = entry.path().string();
    if (entry.path().extension() == ".ref") continue;
    Messages messages;
    const std::optional<FormatId> format = detectFileFormat(path, messages);
    if (!format || !formatInfo(*format).readLines) continue;
    // Counts files, not distinct formats: two fixtures of the same format add two. The check at
    // the end therefore needs at least 11 line-format files.
    ++formatsSeen;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = fileText(entry.path());
    const Reading serial = readWith(bytes, *format, {1, 0});
    // Without frames in the serial reading, equally empty readings would agree and the comparison
    // would prove nothing.
    ASSERT_FALSE(serial.frames.empty());
    // The first number is the parts and the second the chunk's bytes. A GRO atom line with 8-wide
    // coordinates has 44 characters, so a chunk of 37 is shorter than one such line.
    for (const ReadSplit split : {ReadSplit{2, 0}, ReadSplit{2, 64}, ReadSplit{8, 0}, ReadSplit{8, 37}})
      expectSameReading(readWith(bytes, *format, split), serial);
  }
  EXPECT_GT(formatsSeen, 10);  // the fixtures were found
}

// Atom lines of lengths that vary, so that every chunk size puts a chunk's end at another
// place of a line.
std::string xyzText(int atoms) {
  // Atom 0 gives "Si 0.25 0 -0e-2 x 100" ending in "\r\n", atom 1 gives "O  1.25 1 -7e-2 0.5 99"
  // ending in "\n". The "x" in each fifth charge is no number, yet the frame must still be read.
  std::string text = std::to_string(atoms) + "\nProperties=species:S:1:pos:R:3:charge:R:1:id:I:1\n";
  for (int i = 0; i < atoms; ++i)
    text += std::string(i % 3 == 0 ? "Si" : "O") + std::string(static_cast<std::size_t>(i % 4 + 1), ' ') +
            std::to_string(i) + ".25 " + std::to_string(i % 11) + " -" + std::to_string(i * 7 % 13) + "e-2 " +
            (i % 5 ? "0.5" : "x") + " " + std::to_string(100 - i) + (i % 6 ? "\n" : "\r\n");
  return text;
}

std::string dumpText(int atoms) {
  std::string text = "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n" + std::to_string(atoms) +
                     "\nITEM: BOX BOUNDS pp pp pp\n0 10\n0 10\n0 10\nITEM: ATOMS id type xs ys zs c_pe\n";
  for (int i = 0; i < atoms; ++i)
    text += std::to_string(i + 1) + " " + std::to_string(i % 3 + 1) + " 0." + std::to_string(i) + " 0.5 0." +
            std::to_string(i * 3 % 17) + std::string(static_cast<std::size_t>(i % 3 + 1), ' ') + "-1.5\n";
  return text;
}

std::string groText(int atoms) {
  std::string text = "generated\n" + std::to_string(atoms) + "\n";
  // Big enough for these atoms: 20 characters before the coordinates, 24 for them, 24 for the
  // velocities of each fourth atom, the newline and the closing zero make 70.
  char line[80];
  for (int i = 0; i < atoms; ++i) {
    std::snprintf(line, sizeof line, "%5d%-5s%5s%5d%8.3f%8.3f%8.3f%s\n", i / 3 + 1, i % 7 ? "SOL" : "NA",
                  i % 3 ? "HW1" : "OW", i + 1, i * 0.01, 1.5, -0.25 * i, i % 4 ? "" : "  0.1000 -0.2000  0.3000");
    text += line;
  }
  return text + "   1.00000   1.00000   1.00000\n";
}

struct Generated {
  const char* name;
  FormatId format;
  std::string (*text)(int atoms);
};

const Generated kGenerated[] = {
    {"xyz", FormatId::Xyz, xyzText}, {"dump", FormatId::LammpsDump, dumpText}, {"gro", FormatId::Gro, groText}};

TEST(ReadingInPieces, ChunkEndsAtEveryPlaceOfALine) {
  for (const Generated& g : kGenerated) {
    SCOPED_TRACE(g.name);
    // The second frame has fewer atoms than the first and follows it directly, so lines taken from
    // the wrong frame would change both.
    const std::string bytes = g.text(60) + g.text(45);  // two frames
    const Reading serial = readWith(bytes, g.format, {1, 0});
    ASSERT_EQ(serial.frames.size(), 2u);
    ASSERT_EQ(serial.frames[0].atomCount(), 60u);
    // Two part counts and 137 chunk sizes make 274 readings for each format.
    for (const int parts : {2, 8})
      for (std::size_t chunk = 24; chunk <= 160; ++chunk) {
        SCOPED_TRACE("parts " + std::to_string(parts) + ", chunk " + std::to_string(chunk));
        expectSameReading(readWith(bytes, g.format, {parts, chunk}), serial);
        // An ASSERT in expectSameReading returns only from that function. Without this check one
        // fault could be reported again for every later chunk size.
        if (HasFailure()) return;
      }
  }
}

// Replaces the line number line (counted from 1) of text.
std::string withLine(const std::string& text, std::size_t line, const std::string& replacement) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  const std::size_t end = text.find('\n', start);
  return text.substr(0, start) + replacement + text.substr(end);
}

// A GRO atom line whose y field holds text.
std::string groLineWithY(const char* y) {
  char line[80];
  // The same layout as in groText: 20 characters, then x in columns 21-28 and y in 29-36. The text
  // must fit in 8 characters or z is shifted.
  std::snprintf(line, sizeof line, "%5d%-5s%5s%5d%8.3f%8s%8.3f", 3, "SOL", "HW1", 7, 0.06, y, -1.5);
  return line;
}

TEST(ReadingInPieces, TheFirstErrorWinsWithItsLineNumber) {
  // Each case damages two lines, one in the first half of the 80 atom lines and one in the second,
  // so two parts can each meet an error. Only the earlier one may be reported.
  struct Case {
    const char* name;
    FormatId format;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"xyz", FormatId::Xyz, withLine(withLine(xyzText(80), 12, "Si 1 2"), 70, "O 1 2 3q 0.5 4"),
       "Warning !: f (XYZ), frame 1, line 12: expected 6 columns, found 3."},
      {"dump", FormatId::LammpsDump, withLine(withLine(dumpText(80), 20, "11 1 0.1 0.2 zz -1"), 75, "1 2 3"),
       "Warning !: f (LAMMPS dump), frame 1, line 20: expected a number in column zs, found \"zz\"."},
      {"gro", FormatId::Gro, withLine(withLine(groText(80), 9, groLineWithY("1.50x")), 66, "short"),
       "Warning !: f (GRO), frame 1, line 9: expected a number in columns 29-36, found \"1.50x\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One part is among the splits too, so the serial reading is held to the same message and not
    // just taken as right.
    for (const ReadSplit split :
         {ReadSplit{1, 0}, ReadSplit{2, 0}, ReadSplit{8, 0}, ReadSplit{2, 100}, ReadSplit{8, 50}}) {
      SCOPED_TRACE(std::to_string(split.parts) + " parts, chunk " + std::to_string(split.blockBytes));
      const Reading reading = readWith(c.bytes, c.format, split);
      EXPECT_TRUE(reading.frames.empty());
      // The "Warning !" caption is added by readWith for messages of readFrame only, so this also
      // shows that the scan itself found no problem.
      EXPECT_EQ(reading.messages, std::vector<std::string>{c.message});
    }
  }
}

}  // namespace
