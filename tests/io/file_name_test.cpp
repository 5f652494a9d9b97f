#include "io/file_name.h"

#include <gtest/gtest.h>

namespace {

constexpr PathSeparators kSlash = PathSeparators::Slash;
constexpr PathSeparators kBoth = PathSeparators::SlashOrBackslash;

TEST(FileName, NameAndExtensionAfterTheLastSeparator) {
  const struct {
    const char* path;
    PathSeparators separators;
    const char* name;
    const char* extension;
  } cases[] = {
      {"/tmp/picture.emf.ps", kBoth, "picture.emf.ps", "ps"},  // the last dot counts
      {"/tmp/picture.emf.ps", kSlash, "picture.emf.ps", "ps"},
      {"/tmp/PICTURE.EPS", kBoth, "PICTURE.EPS", "EPS"},  // case is kept
      {"/tmp/dir.v2/picture", kSlash, "picture", ""},     // a dot in a folder is no extension
      {"/tmp/dir.v2/picture", kBoth, "picture", ""},
      {"name.", kBoth, "name.", ""},
      {"name", kSlash, "name", ""},
      {"dir/", kSlash, "", ""},
      {"", kBoth, "", ""},
      // A backslash is part of a name here, and a folder end where names may come
      // from the other kind of system.
      {"C:\\dir.x\\name", kBoth, "name", ""},
      {"C:\\dir.x\\name", kSlash, "C:\\dir.x\\name", "x\\name"},
      {"/tmp/a\\b.eps", kSlash, "a\\b.eps", "eps"},
      {"/tmp/a\\b.eps", kBoth, "b.eps", "eps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fileNameOf(c.path, c.separators), c.name);
    EXPECT_EQ(extensionOf(c.path, c.separators), c.extension);
  }
}

}  // namespace
