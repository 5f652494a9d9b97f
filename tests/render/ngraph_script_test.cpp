/*
 * Checks the Ngraph script of a two-atom scene, as whole text for the layout and by single lines
 * for colour values, and the message left when the file cannot be opened. The tests change the
 * shared scene in place, so each loads it afresh first.
 */
#include "render/ngraph_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/scene_state.h"
#include "model/message.h"
#include "text_helpers.h"
#include "two_atom_scene.h"

namespace {

// Each atom's outline follows its fill; the other way round the fill would paint over the
// outline's inner half. Spaces at line ends are part of the expected text.
const char* const kAtoms = R"(new rectangle
  rectangle::R=255
  rectangle::G=255
  rectangle::B=255
  rectangle::x1=7000
  rectangle::y1=11400
  rectangle::x2=14000
  rectangle::y2=18400
  rectangle::fill=true
  rectangle::width=1
new arc
  arc::R=255  arc::G=0  arc::B=0 
  arc::x=10500.00  arc::y=14900.00  arc::rx=700.00  arc::ry=700.00 
  arc::angle1=0  arc::angle2=36000  arc::fill=true  arc::width=1
new arc
  arc::R=0  arc::G=0  arc::B=255 
  arc::x=10500.00  arc::y=14900.00  arc::rx=700.00  arc::ry=700.00 
  arc::angle1=0  arc::angle2=36000  arc::fill=false  arc::width=1
new arc
  arc::R=0  arc::G=255  arc::B=0 
  arc::x=12055.56  arc::y=14122.22  arc::rx=388.89  arc::ry=388.89 
  arc::angle1=0  arc::angle2=36000  arc::fill=true  arc::width=1
new arc
  arc::R=0  arc::G=0  arc::B=0 
  arc::x=12055.56  arc::y=14122.22  arc::rx=388.89  arc::ry=388.89 
  arc::angle1=0  arc::angle2=36000  arc::fill=false  arc::width=1
)";

TEST(NgraphScriptTest, TwoAtomsWithoutAxes) {
  loadTwoAtomScene();
  EXPECT_EQ(ngraphScriptText(), withCrLf(kAtoms));
}

TEST(NgraphScriptTest, TwoAtomsWithAxes) {
  loadTwoAtomScene();
  scene().showAxes = 1;
  const std::string text = ngraphScriptText();
  // The third axis has no length in this view, ending at its start (10500, 14900), but is still
  // written.
  EXPECT_EQ(text, withCrLf(std::string(kAtoms) + R"(new line
  line::R=255  line::G=0  line::B=0
  line::points='10500 14900 12055.56 14900.00'  line::width=1
new line
  line::R=0  line::G=255  line::B=0
  line::points='10500 14900 10500.00 13344.44'  line::width=1
new line
  line::R=0  line::G=0  line::B=255
  line::points='10500 14900 10500.00 14900.00'  line::width=1
)"));
  // Ten lines for the rectangle, two arcs of four lines per atom, three lines per axis: 35.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10 + 8 * 2 + 9);
}

TEST(NgraphScriptTest, ColoursAreWrittenAsStored) {
  loadTwoAtomScene();
  // 300 and -7 lie outside 0 to 255 and must reach the script unclamped.
  scene().fillR[0] = 300;
  scene().backB = -7;
  const std::string text = ngraphScriptText();
  EXPECT_NE(text.find("  rectangle::B=-7\r\n"), std::string::npos);
  EXPECT_NE(text.find("  arc::R=300  arc::G=0  arc::B=0 \r\n"), std::string::npos);
}

TEST(NgraphScriptTest, UnwritableFolderShowsTheOpenMessage) {
  loadTwoAtomScene();
  std::vector<Message> messages;
  EXPECT_FALSE(writeNgraphScript("/nonexistent-folder/out.ngp", messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Warning !");
  EXPECT_EQ(messages[0].text, "Ngraph Shell File Open failed !");
}

}  // namespace
