#include "render/export_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The strings users and the recorded outputs know, as they were typed by hand before the
// table: derived from the table they must come out byte for byte the same.
TEST(ExportTableTest, DerivedStringsKeepTheRecordedText) {
  EXPECT_EQ(exportExtensionList(), ".emf, .eps, .ps, .ngp, .png, .svg, .svgz or .pdf");
  EXPECT_EQ(exportExtensionList({"xyz"}), ".emf, .eps, .ps, .ngp, .png, .svg, .svgz, .pdf or .xyz");
  EXPECT_EQ(exportDialogTitle(), "Save as a scalable file.( *.emf, *.eps, *.ps)");
  EXPECT_EQ(exportDialogFilter() + exportFilterEntry("Extended XYZ Atoms", "xyz") + "|",
            "PostScript File (*.ps)|*.ps|Encoupseled PostScript File (*.eps)|*.eps|Enhanced Meta File "
            "(*.emf)|*.emf|Ngraph Shell File (*.ngp)|*.ngp|PNG Picture (*.png)|*.png|SVG Picture (*.svg)|*.svg|"
            "Compressed SVG Picture (*.svgz)|*.svgz|PDF Picture (*.pdf)|*.pdf|Extended XYZ Atoms (*.xyz)|*.xyz||");
  EXPECT_EQ(exportDialogPattern() + ";*.xyz", "*.ps;*.eps;*.emf;*.ngp;*.png;*.svg;*.svgz;*.pdf;*.xyz");
}

TEST(ExportTableTest, RowsAreWellFormed) {
  std::set<std::string> extensions;
  std::set<int> places;
  for (const ExportFormat& row : exportFormats()) {
    SCOPED_TRACE(row.extension);
    EXPECT_TRUE(extensions.insert(row.extension).second) << "extension twice";
    EXPECT_TRUE(places.insert(row.dialogPlace).second) << "dialog place twice";
    EXPECT_NE(row.write, nullptr);
    for (const char* c = row.extension; *c != '\0'; ++c) EXPECT_FALSE(*c >= 'A' && *c <= 'Z');
    EXPECT_EQ(exportFormatForFileName(std::string("a.") + row.extension), &row);
  }
  // The dialog places are 0..n-1: none left out of the filter list.
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(*places.begin(), 0);
  EXPECT_EQ(*places.rbegin(), static_cast<int>(places.size()) - 1);
}

// The manual and the home page list every export; a new row needs its line there.
TEST(ExportTableTest, ManualNamesEveryExtension) {
  const std::string manual = slurp(ZELTO_SOURCE_DIR "/man/zelto.1.in");
  const std::string home = slurp(ZELTO_SOURCE_DIR "/man/home.html");
  ASSERT_FALSE(manual.empty());
  ASSERT_FALSE(home.empty());
  for (const ExportFormat& row : exportFormats()) {
    SCOPED_TRACE(row.extension);
    EXPECT_NE(manual.find(std::string("\n.B .") + row.extension + "\n"), std::string::npos);
    EXPECT_NE(home.find(std::string("<code>.") + row.extension + "</code>"), std::string::npos);
  }
}

}  // namespace
