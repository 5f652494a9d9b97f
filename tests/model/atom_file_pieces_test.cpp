// The native reader split into pieces read at once gives what the line-by-line reading
// gives: the same atoms, species, end code and flags, whatever the number of pieces and
// wherever the blocks end.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "io/gzip_stream.h"
#include "model/atom_file.h"
#include "model/name_table.h"

namespace {

struct Reading {
  AtomLoadResult result;
  Frame frame;
};

Reading readSplit(const std::string& bytes, ReadSplit split, bool errorAtEnd = false,
                  const SpeciesNameTable& known = {}) {
  LineSource in = errorAtEnd ? LineSource::fromMemoryThenError(bytes) : LineSource::fromMemory(bytes);
  in.setSplit(split);
  Reading out;
  out.result = readAtomFrame(in, known, out.frame);
  return out;
}

void expectSame(const Reading& a, const Reading& b) {
  EXPECT_EQ(a.result.endCode, b.result.endCode);
  EXPECT_EQ(a.result.lastLineFailed, b.result.lastLineFailed);
  EXPECT_EQ(a.result.atomLimitReached, b.result.atomLimitReached);
  EXPECT_EQ(a.result.speciesLimitReached, b.result.speciesLimitReached);
  EXPECT_EQ(a.frame.names, b.frame.names);
  ASSERT_EQ(a.frame.atomCount(), b.frame.atomCount());
  EXPECT_EQ(a.frame.x, b.frame.x);
  EXPECT_EQ(a.frame.y, b.frame.y);
  EXPECT_EQ(a.frame.z, b.frame.z);
  EXPECT_EQ(a.frame.species, b.frame.species);
}

// Every block size from a few bytes up (and all bytes at once), with 2 and 8 pieces, against
// the serial reading.
void expectSameInEveryBlock(const std::string& bytes, bool errorAtEnd = false, const SpeciesNameTable& known = {}) {
  const Reading serial = readSplit(bytes, {1, 0}, errorAtEnd, known);
  for (const int parts : {2, 8})
    for (std::size_t block = 0; block <= 96; ++block) {  // 0: the bytes in memory at once
      SCOPED_TRACE("parts " + std::to_string(parts) + ", block " + std::to_string(block));
      expectSame(readSplit(bytes, {parts, block}, errorAtEnd, known), serial);
      if (testing::Test::HasFailure()) return;
    }
}

TEST(AtomFilePieces, LineRulesAtEveryBlockBoundary) {
  const std::string cases[] = {
      "1 2 3 Si\n4 5 6 O\r\n7,8,9,Si\r10 11 12 C\r\r\n# comment\n\n1 1 1 Na\n",
      "1 2 3 Si\n2 2\n3 3 3 O",                              // a failed line; the last has no line end
      "1 2 3 Si\n4 5 6 O\x1A 7 8 9 C\n1 1 1 H\n",            // 0x1A ends the data
      "1 2 3 Si\n" + std::string(300, 'x') + "\n4 5 6 O\n",  // too long a line ends the reading
      "1 2 3 Si\n" + std::string(254, '1') + "\n4 5 6 O\n",  // 254 characters are a line
      std::string("1 2 3 Si\n4\0 5 6 O\n\r\n\r7 8 9 C\n", 29),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 40));
    expectSameInEveryBlock(bytes);
    expectSameInEveryBlock(bytes, true);  // a read error after the data
  }
}

TEST(AtomFilePieces, RandomBytesGiveTheSameFrame) {
  std::mt19937 rng(11);
  const char alphabet[] = "0123456789 .,\t\r\n\n\n\x1A\0eEdD+-#cCabSiO";
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2);
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    for (int i = 0; i < 400; ++i) bytes += alphabet[pick(rng)];
    SCOPED_TRACE(round);
    expectSameInEveryBlock(bytes);
  }
}

TEST(AtomFilePieces, SpeciesCapacityStopsAtTheSameAtom) {
  // The known species and those of earlier pieces fill the table: a piece's new species
  // stops the reading at its first atom, as the serial reading stops.
  SpeciesNameTable known;
  for (int i = 0; i < kSpeciesCapacity - 30; ++i) known.intern(("k" + std::to_string(i)).c_str());
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes += std::to_string(i) + " 0 0 s" + std::to_string(i % 33) + "\n# c\n0 0\n";
  expectSameInEveryBlock(bytes, false, known);
  EXPECT_TRUE(readSplit(bytes, {8, 64}, false, known).result.speciesLimitReached);
}

TEST(AtomFilePieces, AtomCapacityStopsAtTheSameAtom) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kAtomCapacity) * 9 + 64);
  for (int i = 0; i < kAtomCapacity - 2; ++i) bytes += "1 2 3 Si\n";
  for (const char* tail : {"4 5 6 O\n\n", "4 5 6 O\n7 8 9 O\n", "4 5 6 O\n7 7\n7 8 9 O\n1 1 1 N\n"}) {
    SCOPED_TRACE(tail);
    const std::string text = bytes + tail;
    const Reading serial = readSplit(text, {1, 0});
    for (const int parts : {2, 8}) expectSame(readSplit(text, {parts, std::size_t{1} << 20}), serial);
  }
}

TEST(AtomFilePieces, GzipFileReadsAsThePlainOne) {
  std::string bytes;
  for (int i = 0; i < 50000; ++i)
    bytes += std::to_string(i) + ".5 " + std::to_string(i % 7) + " 1e-3 A" + std::to_string(i % 5) + "\r\n";
  const std::string plain = testing::TempDir() + "zelto_pieces.dat", packed = plain + ".gz";
  {
    std::FILE* f = std::fopen(plain.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    f = std::fopen(packed.c_str(), "wb");
    ASSERT_TRUE(f);
    const std::string gz = gzipCompress(bytes);
    std::fwrite(gz.data(), 1, gz.size(), f);
    std::fclose(f);
  }
  Reading a, b;
  a.result = readAtomFrameFile(plain, {}, a.frame);
  b.result = readAtomFrameFile(packed, {}, b.frame);
  EXPECT_EQ(a.frame.atomCount(), 50000u);
  expectSame(a, b);
  expectSame(readSplit(bytes, {1, 0}), a);
  std::remove(plain.c_str());
  std::remove(packed.c_str());
}

}  // namespace
