/*
 * Checks that LineSource yields the same lines, byte offsets and line numbers from memory and from
 * a file, also after seeking back. One generated text feeds both sources, and the offsets noted
 * while building it are the expected values. The progress callback is tried on the file, first for
 * rising counts and then as a way to stop.
 */
#include "io/line_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Seen {
  std::string text;
  std::uint64_t start, line;
};

std::vector<Seen> readAll(LineSource& in) {
  std::vector<Seen> seen;
  // Reading ends on whatever is not kReadLineOk, so a cancelled source looks like a finished one
  // here.
  char buffer[kLineBufferSize];
  while (readLine(in, buffer) == kReadLineOk) seen.push_back({buffer, in.lineStart(), in.lineNumber()});
  return seen;
}

TEST(LineSource, LineStartsAndNumbersSeekAndProgress) {
  // Large enough for several file chunks, with every kind of line end.
  std::string bytes;
  std::vector<std::uint64_t> starts;
  const char* ends[] = {"\n", "\r\n", "\r"};
  for (int i = 0; i < 200000; ++i) {
    starts.push_back(bytes.size());
    bytes += "line " + std::to_string(i) + ends[i % 3];
  }
  char name[] = "/tmp/zelto_lines_XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);

  LineSource memory = LineSource::fromMemory(bytes);
  std::optional<LineSource> file = LineSource::openFile(name);
  ASSERT_TRUE(file);
  std::uint64_t lastProgress = 0;
  int calls = 0;
  file->setProgress([&](std::uint64_t done) {
    EXPECT_GT(done, lastProgress);
    lastProgress = done;
    ++calls;
    return true;
  });
  for (LineSource* in : {&memory, &*file}) {
    const std::vector<Seen> seen = readAll(*in);
    ASSERT_EQ(seen.size(), starts.size());
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{77777}, starts.size() - 1}) {
      EXPECT_EQ(seen[i].text, "line " + std::to_string(i));
      EXPECT_EQ(seen[i].start, starts[i]);
      EXPECT_EQ(seen[i].line, i + 1);
    }
    EXPECT_EQ(in->offset(), bytes.size());
    // Reading again from an earlier offset could break the callback's check that progress rises.
    in->setProgress({});
    // Back to a line start: the same lines again, numbered from the given line.
    ASSERT_TRUE(in->seek(starts[150000], 150000));
    const std::vector<Seen> again = readAll(*in);
    ASSERT_EQ(again.size(), starts.size() - 150000);
    EXPECT_EQ(again[0].text, "line 150000");
    EXPECT_EQ(again[0].start, starts[150000]);
    // The number given to seek counts the lines before the offset, so the next line is 150001.
    EXPECT_EQ(again[0].line, 150001u);
  }
  EXPECT_GE(calls, 2);
  EXPECT_EQ(lastProgress, bytes.size());

  // A progress check that says stop ends the reading early, marked as cancelled.
  std::optional<LineSource> stopped = LineSource::openFile(name);
  stopped->setProgress([](std::uint64_t) { return false; });
  // Not even one line comes out, so the check must run before the first is handed over.
  EXPECT_TRUE(readAll(*stopped).empty());
  EXPECT_TRUE(stopped->cancelled());
  std::remove(name);
}

}  // namespace
