/*
 * Checks the bytes from renderEmfBytes in two ways: by reading header fields at fixed offsets, and
 * by replaying the records into a list of figures. The same kind of list is built from the calls
 * renderScene makes on a RecordingSurface, so the two can be compared as text. Both players carry
 * a current pen, brush and position, because a drawing record holds only coordinates and takes its
 * colours from earlier selections. The tests share the global scene, which has to be filled before
 * anything is rendered.
 */
#include "render/emf_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>

#include "model/geometry.h"
#include "model/scene_state.h"
#include "render/recording_surface.h"
#include "render/renderer.h"
#include "two_atom_scene.h"

namespace {

// Copies the four bytes because a cast pointer could be misaligned. The caller must make sure that
// at + 4 lies within the string.
std::uint32_t u32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::int32_t i32(const std::string& b, std::size_t at) { return static_cast<std::int32_t>(u32(b, at)); }

constexpr std::uint32_t kHeader = 1, kEof = 14, kSetMapMode = 17, kSelectObject = 37, kCreatePen = 38,
                        kCreateBrush = 39, kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kMoveTo = 27,
                        kLineTo = 54;

// The figures of a picture with the colours they are drawn in, one line each.
using Figures = std::vector<std::string>;

std::string figure(const char* op, std::vector<long long> args, std::uint32_t pen, std::optional<std::uint32_t> brush) {
  std::string out = op;
  for (long long v : args) out += " " + std::to_string(v);
  out += " pen " + std::to_string(pen);
  if (brush) out += " brush " + std::to_string(*brush);
  return out;
}

// Plays the metafile's records: which figures it draws, in which colours.
Figures playEmf(const std::string& b) {
  Figures out;
  std::map<std::uint32_t, std::uint32_t> penColour, brushColour;
  std::uint32_t pen = 0, brush = 0xFFFFFF;  // stock black pen, white brush
  std::int32_t x = 0, y = 0;
  // Type and size take 8 bytes, so a shorter tail is not read as a record.
  for (std::size_t at = 0; at + 8 <= b.size();) {
    const std::uint32_t type = u32(b, at), size = u32(b, at + 4);
    // A size of 0 would keep the loop on the same record, and one past the end would read outside
    // the string. The figures found so far are still returned.
    if (size < 8 || at + size > b.size()) {
      ADD_FAILURE() << "bad record size at " << at;
      break;
    }
    switch (type) {
      case kCreatePen:  // ihPen, style, width (x, y), colour
        penColour[u32(b, at + 8)] = u32(b, at + 24);
        break;
      case kCreateBrush:  // ihBrush, style, colour, hatch
        brushColour[u32(b, at + 8)] = u32(b, at + 16);
        break;
      case kSelectObject: {
        const std::uint32_t h = u32(b, at + 8);
        // Stock objects have the high bit set in their handle and no create record, so their
        // colours are given here.
        if (h == 0x80000007u) pen = 0;
        if (h == 0x80000000u) brush = 0xFFFFFF;
        if (penColour.count(h)) pen = penColour[h];
        if (brushColour.count(h)) brush = brushColour[h];
        break;
      }
      case kEllipse:
      case kRectangle:
        out.push_back(figure(type == kEllipse ? "ellipse" : "rectangle",
                             {i32(b, at + 8), i32(b, at + 12), i32(b, at + 16), i32(b, at + 20)}, pen, brush));
        break;
      case kMoveTo: x = i32(b, at + 8), y = i32(b, at + 12); break;
      case kLineTo:
        // A line starts where the last move or line ended: move to 0 0, line to 5 0, line to 5 5
        // gives two figures, the second from 5 0.
        out.push_back(figure("line", {x, y, i32(b, at + 8), i32(b, at + 12)}, pen, std::nullopt));
        x = i32(b, at + 8), y = i32(b, at + 12);
        break;
      default: break;
    }
    at += size;
  }
  return out;
}

// The same for the calls of a recording surface.
Figures playRecording(const RecordingSurface& surface) {
  Figures out;
  std::map<long long, long long> colourOf;
  long long pen = 0, brush = 0xFFFFFF, x = 0, y = 0;
  for (const RecordingSurface::Call& c : surface.calls()) {
    // The handle is the last argument read here, the colour the one before it.
    if (c.op == "createPen") colourOf[c.args[2]] = c.args[1];
    if (c.op == "createBrush") colourOf[c.args[1]] = c.args[0];
    // A handle without a create call counts as the stock object, with the same colours as in
    // playEmf.
    if (c.op == "selectPen") pen = colourOf.count(c.args[0]) ? colourOf[c.args[0]] : 0;
    if (c.op == "selectBrush") brush = colourOf.count(c.args[0]) ? colourOf[c.args[0]] : 0xFFFFFF;
    if (c.op == "ellipse" || c.op == "rectangle")
      out.push_back(figure(c.op.c_str(), c.args, static_cast<std::uint32_t>(pen), static_cast<std::uint32_t>(brush)));
    if (c.op == "moveTo") x = c.args[0], y = c.args[1];
    if (c.op == "lineTo") {
      out.push_back(figure("line", {x, y, c.args[0], c.args[1]}, static_cast<std::uint32_t>(pen), std::nullopt));
      x = c.args[0], y = c.args[1];
    }
  }
  return out;
}

TEST(EmfFileTest, HeaderHoldsFrameDescriptionAndCounts) {
  loadTwoAtomScene();
  const auto bytes = renderEmfBytes();
  ASSERT_TRUE(bytes);
  const std::string& b = *bytes;
  // Stops the test before the fixed offsets below could run past a short file.
  ASSERT_GE(b.size(), 88u);
  EXPECT_EQ(u32(b, 0), kHeader);
  EXPECT_EQ(i32(b, 24), 0);  // frame, 0.01 mm
  EXPECT_EQ(i32(b, 28), 0);
  EXPECT_EQ(i32(b, 32), 7000);
  EXPECT_EQ(i32(b, 36), 7000);
  EXPECT_EQ(u32(b, 40), 0x464D4520u);  // " EMF"
  EXPECT_EQ(u32(b, 48), b.size());     // nBytes
  const std::uint32_t descriptionLength = u32(b, 60), descriptionAt = u32(b, 64);
  ASSERT_EQ(descriptionLength, 18u);
  std::u16string description(18, u'\0');
  std::memcpy(description.data(), b.data() + descriptionAt, 36);
  // The length is given because the text has zeros inside it: 5 + 1 + 10 + 2 = 18 units, or 36
  // bytes.
  EXPECT_EQ(description, std::u16string(u"Zelto\0Zeltoscope\0\0", 18));

  // Records: counted in the header, MM_HIMETRIC first, end-of-file last.
  std::vector<std::uint32_t> types;
  // The header is a record too, so it is types[0] and is included in the count.
  for (std::size_t at = 0; at < b.size(); at += u32(b, at + 4)) types.push_back(u32(b, at));
  EXPECT_EQ(types.size(), u32(b, 52));
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(types[1], kSetMapMode);
  // The header's own size is the offset of the second record, whose first parameter follows its 8
  // bytes of type and size.
  EXPECT_EQ(u32(b, u32(b, 4) + 8), 3u);  // MM_HIMETRIC
  EXPECT_EQ(types.back(), kEof);
  // Every pen and brush made is released before the end.
  EXPECT_EQ(std::count(types.begin(), types.end(), kCreatePen) + std::count(types.begin(), types.end(), kCreateBrush),
            std::count(types.begin(), types.end(), kDeleteObject));
}

TEST(EmfFileTest, PictureEqualsTheRendererOnTheMetafileFrame) {
  // Many atoms of few species: pens and brushes are shared, the picture must not change.
  resetScene();
  SceneState& s = scene();
  const int atoms = 200;
  ensureAtomSlots(atoms);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> position(-5, 5);
  const char* names[] = {"Si", "O", "Fe"};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(s.speciesName[i], names[i]);
    s.radiusFactor[i] = 0.5 + i * 0.25;
    // The fills all differ, but the first two species share a black outline, so one pen can serve
    // both.
    s.fillR[i] = 80 * i, s.fillG[i] = 255 - 60 * i, s.fillB[i] = 30;
    s.lineR[i] = i == 2 ? 200 : 0, s.lineG[i] = 0, s.lineB[i] = 0;
  }
  s.lastSpecies = 2;
  for (int i = 0; i < atoms; ++i) {
    s.atomX[i] = position(random), s.atomY[i] = position(random), s.atomZ[i] = position(random);
    s.atomSpecies[i] = i % 3;
  }
  s.lastAtom = atoms - 1;
  s.topOrientation = 3, s.phi = 75, s.theta = 5, s.zoom = 100;
  s.eyeDistance = 40, s.atomRadius = 0.4, s.screenEdge = 14;
  s.backR = 10, s.backG = 20, s.backB = 30;
  s.showAxes = 1;
  // Comes after the positions and the view are set and before both renderings, so both draw the
  // same geometry.
  updateGeometry();

  RecordingSurface recording;
  // The frame must equal the metafile's 7000 by 7000, or the coordinates would not match.
  renderScene(recording, {0, 0, 7000, 7000}, 0, +1);
  const auto bytes = renderEmfBytes();
  ASSERT_TRUE(bytes);
  const Figures expected = playRecording(recording);
  // One background rectangle, 200 atoms and three axes: 204 figures.
  EXPECT_EQ(expected.size(), 1u + atoms + 3u);
  EXPECT_EQ(playEmf(*bytes), expected);

  std::size_t pens = 0;
  for (std::size_t at = 0; at < bytes->size(); at += u32(*bytes, at + 4)) pens += u32(*bytes, at) == kCreatePen;
  // At most 7 pens, where one pen for each atom would make over 200.
  EXPECT_LE(pens, 1u + 3u + 3u);  // background, one per line colour, three axes
}

}  // namespace
