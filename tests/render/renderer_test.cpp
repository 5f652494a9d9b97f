/*
 * Draws scenes onto a RecordingSurface, which logs the drawing calls, and compares the log with
 * figures worked out beforehand. The first tests fix calls and coordinates for window, printer and
 * metafile frames; later ones take away atoms, pens, brushes or usable numbers and check what is
 * still drawn. The last draws one large scene in one pass and as a batch and demands equal
 * results. Scene data is shared, so each test loads or resets it before drawing.
 */
#include "render/renderer.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/scene_state.h"
#include "render/recording_surface.h"
#include "two_atom_scene.h"

// Readable failure output for recorded calls.
void PrintTo(const RecordingSurface::Call& call, std::ostream* os) {
  *os << call.op;
  for (long long v : call.args) *os << ' ' << v;
}

namespace {

using Call = RecordingSurface::Call;

// Keeps the order of the log, so comparing the result with a list also checks what is drawn over
// what.
std::vector<Call> callsNamed(const RecordingSurface& surface, const std::string& op) {
  std::vector<Call> out;
  for (const Call& call : surface.calls())
    if (call.op == op) out.push_back(call);
  return out;
}

TEST(RendererTest, WindowFrameDrawsEveryFigureWithItsOwnPenAndBrush) {
  loadTwoAtomScene();
  scene().showAxes = 1;
  RecordingSurface surface;
  renderScene(surface, {0, 0, 501, 400}, 0, -1);
  EXPECT_EQ(surface.text(),
            "createPen 1 16777215 100\ncreateBrush 16777215 101\nselectPen 100\nselectBrush 101\n"
            "rectangle 0 0 501 400\nselectPen 1\nselectBrush 2\ndeleteBrush 101\ndeletePen 100\n"
            // far atom: blue outline, red fill
            "createPen 1 16711680 102\ncreateBrush 255 103\nselectPen 102\nselectBrush 103\n"
            "ellipse 199 149 300 250\nselectPen 1\nselectBrush 2\ndeleteBrush 103\ndeletePen 102\n"
            // near atom: black outline, green fill
            "createPen 1 0 104\ncreateBrush 65280 105\nselectPen 104\nselectBrush 105\n"
            "ellipse 333 116 389 172\nselectPen 1\nselectBrush 2\ndeleteBrush 105\ndeletePen 104\n"
            "createPen 1 255 106\nselectPen 106\nmoveTo 250 200\nlineTo 361 200\nselectPen 1\ndeletePen 106\n"
            "createPen 1 65280 107\nselectPen 107\nmoveTo 250 200\nlineTo 250 88\nselectPen 1\ndeletePen 107\n"
            "createPen 1 16711680 108\nselectPen 108\nmoveTo 250 200\nlineTo 250 200\nselectPen 1\n"
            "deletePen 108\n");
}

TEST(RendererTest, FiguresOfEachFrame) {
  struct Case {
    const char* name;
    SurfaceRect rect;
    int margin, ySign;
    Call background, far, near, xAxis, yAxis, centre;
  };
  // With ySign +1 the page hangs below zero, so its heights are negative. On the printer page the
  // margins leave 21000 - 2 * 2540 = 15920, or 1592 a unit, and the far disc reaches from 10500 -
  // 1592 = 8908 to 12092. Coordinates are cut toward zero: the near disc's top at -7846.7 becomes
  // -7846.
  const Case cases[] = {
      {"window 501x400",
       {0, 0, 501, 400},
       0,
       -1,
       {"rectangle", {0, 0, 501, 400}},
       {"ellipse", {199, 149, 300, 250}},
       {"ellipse", {333, 116, 389, 172}},
       {"lineTo", {361, 200}},
       {"lineTo", {250, 88}},
       {"moveTo", {250, 200}}},
      {"printer page",
       {0, 0, 21000, 21000},
       2540,
       +1,
       {"rectangle", {2540, -2540, 18460, -18460}},
       {"ellipse", {8908, -8908, 12092, -12092}},
       {"ellipse", {13153, -7846, 14922, -9615}},
       {"lineTo", {14037, -10500}},
       {"lineTo", {10500, -6962}},
       {"moveTo", {10500, -10500}}},
      // The clipboard and the metafile file share this frame.
      {"metafile",
       {0, 0, 7000, 7000},
       0,
       +1,
       {"rectangle", {0, 0, 7000, -7000}},
       {"ellipse", {2800, -2800, 4200, -4200}},
       {"ellipse", {4666, -2333, 5444, -3111}},
       {"lineTo", {5055, -3500}},
       {"lineTo", {3500, -1944}},
       {"moveTo", {3500, -3500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadTwoAtomScene();
    scene().showAxes = 1;
    RecordingSurface surface;
    renderScene(surface, c.rect, c.margin, c.ySign);
    EXPECT_EQ(callsNamed(surface, "rectangle"), std::vector<Call>{c.background});
    EXPECT_EQ(callsNamed(surface, "ellipse"), (std::vector<Call>{c.far, c.near}));
    const Call zAxis{"lineTo", c.centre.args};  // the z axis points at the eye: zero length
    EXPECT_EQ(callsNamed(surface, "lineTo"), (std::vector<Call>{c.xAxis, c.yAxis, zAxis}));
    EXPECT_EQ(callsNamed(surface, "moveTo"), (std::vector<Call>{c.centre, c.centre, c.centre}));
  }
}

// P is the eye's distance divided by what is left of it at the atom's depth: 100 / 100 at depth 0,
// 100 / (100 - 10) for the near atom. It scales the offset from the centre as well as the radius.
// The axis end is given a factor of 2 and ySign -1, so y goes from 14900 to 12100.
TEST(RendererTest, ProjectionFollowsPerspective) {
  loadTwoAtomScene();
  const AtomProjection centre = projectAtom(0, 3500, 3500, 700, +1);
  EXPECT_EQ(centre.P, 1.0);
  EXPECT_EQ(centre.x, 3500.0);
  EXPECT_EQ(centre.r, 700.0);
  const AtomProjection near = projectAtom(1, 3500, 3500, 700, +1);
  EXPECT_DOUBLE_EQ(near.P, 100.0 / 90.0);
  EXPECT_DOUBLE_EQ(near.x, 3500 + 1400 * near.P);
  EXPECT_DOUBLE_EQ(near.y, 3500 + 700 * near.P);
  const PicturePoint down = axisEndPoint(ModelAxis::Y, 10500, 14900, 700, -1, 2.0);
  EXPECT_DOUBLE_EQ(down.x, 10500.0);
  EXPECT_DOUBLE_EQ(down.y, 14900 - 0.2 * 10 * 2.0 * 700);
}

// Even the background is left out, and no pen is made, with or without axes.
TEST(RendererTest, NothingKnownDrawsNothing) {
  resetScene();  // screenEdge 0: scale is not finite
  for (int axes : {0, 1}) {
    scene().showAxes = axes;
    RecordingSurface surface;
    renderScene(surface, {0, 0, 501, 400}, 0, -1);
    EXPECT_TRUE(surface.calls().empty()) << surface.text();
  }
}

// The screen edge is still set, so the scale is finite and the background appears, unlike in a
// reset scene.
TEST(RendererTest, SpeciesWithoutAtomsGiveOnlyTheBackground) {
  loadTwoAtomScene();
  scene().lastAtom = -1;
  scene().showAxes = 1;  // no atom, no factor to size them by: left out
  RecordingSurface surface;
  renderScene(surface, {0, 0, 501, 400}, 0, -1);
  EXPECT_EQ(callsNamed(surface, "rectangle").size(), 1u);
  EXPECT_TRUE(callsNamed(surface, "ellipse").empty());
  EXPECT_TRUE(callsNamed(surface, "lineTo").empty());
}

// The pen is asked for before the brush, so a failed pen means no brush call, yet the next figure
// still tries its own. When only brushes fail, the pen already made must be deleted or it would
// leak.
TEST(RendererTest, FailedCreationSkipsOnlyThatFigure) {
  loadTwoAtomScene();
  scene().showAxes = 1;
  RecordingSurface noPens;
  noPens.failPens = true;
  renderScene(noPens, {0, 0, 501, 400}, 0, -1);
  EXPECT_EQ(callsNamed(noPens, "createPen").size(), 6u);  // background, 2 atoms, 3 axes
  EXPECT_TRUE(callsNamed(noPens, "createBrush").empty());
  EXPECT_TRUE(callsNamed(noPens, "rectangle").empty());
  EXPECT_TRUE(callsNamed(noPens, "ellipse").empty());
  EXPECT_TRUE(callsNamed(noPens, "lineTo").empty());

  RecordingSurface noBrushes;
  noBrushes.failBrushes = true;
  renderScene(noBrushes, {0, 0, 501, 400}, 0, -1);
  EXPECT_TRUE(callsNamed(noBrushes, "ellipse").empty());
  EXPECT_EQ(callsNamed(noBrushes, "deletePen").size(), 6u);  // every pen made is released
  EXPECT_EQ(callsNamed(noBrushes, "lineTo").size(), 3u);     // axes need no brush
}

// In the last two cases the depth is fine and only x is bad. Converting such a value to int is
// undefined in C++, so the atom has to be dropped before that, while the far atom's ellipse comes
// out unchanged.
TEST(RendererTest, UndrawableAtomsAreSkippedWithoutHarm) {
  struct Case {
    const char* name;
    double z1;  // depth of the near atom
    double x1;
  };
  const Case cases[] = {
      {"atom at the eye", 100.0, 2.0},
      {"atom far beyond the int range", 10.0, 1e300},
      {"not-a-number position", 10.0, std::numeric_limits<double>::quiet_NaN()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadTwoAtomScene();
    scene().atomZ[1] = c.z1;
    scene().atomX[1] = c.x1;
    RecordingSurface surface;
    renderScene(surface, {0, 0, 501, 400}, 0, -1);
    EXPECT_EQ(callsNamed(surface, "ellipse"), (std::vector<Call>{{"ellipse", {199, 149, 300, 250}}}));
  }
}

// 300 & 255 is 44, 256 becomes 0 and -1 becomes 255, so a value too large cannot spill into the
// next colour's byte. The background's pen is the first call of the picture.
TEST(RendererTest, ColourComponentsKeepTheirLowEightBits) {
  loadTwoAtomScene();
  scene().backR = 300, scene().backG = 256, scene().backB = -1;
  RecordingSurface surface;
  renderScene(surface, {0, 0, 501, 400}, 0, -1);
  EXPECT_EQ(surface.calls().front(), (Call{"createPen", {1, 44 | (0 << 8) | (255 << 16), 100}}));
}

// The zero matrix sends depth to 0 too, so the near atom loses its perspective: its radius is
// 25.05, not 27.8, which gives 224 to 275.
TEST(RendererTest, UnknownOrientationPutsEverythingAtTheCentre) {
  loadTwoAtomScene();
  std::memset(scene().rot, 0, sizeof scene().rot);  // topOrientation 5 never set a rotation
  scene().topOrientation = 5;
  scene().showAxes = 1;
  RecordingSurface surface;
  renderScene(surface, {0, 0, 501, 400}, 0, -1);
  EXPECT_EQ(callsNamed(surface, "ellipse"),
            (std::vector<Call>{{"ellipse", {199, 149, 300, 250}}, {"ellipse", {224, 174, 275, 225}}}));
  for (const Call& line : callsNamed(surface, "lineTo")) EXPECT_EQ(line, (Call{"lineTo", {250, 200}}));
}

}  // namespace

// A recorder that takes batches: the base class draws them figure by figure, so its
// record shows exactly what the batch path handed over.
class BatchRecordingSurface : public RecordingSurface {
 public:
  bool drawsEllipseBatches() const override { return true; }
};

TEST(RendererTest, LargePicturesDrawnAsOneBatchMatchTheOnePassPicture) {
  // A jumbled block with every kind of entry a picture passes over or counts: a hidden
  // species, unknown species, draw-order entries naming no atom, atoms at the eye, far
  // beyond the int range and at no finite place.
  resetScene();
  SceneState& s = scene();
  constexpr int kAtoms = 60'000;
  ensureAtomSlots(kAtoms);
  s.lastAtom = kAtoms - 1;
  s.lastSpecies = 2;
  for (int i = 0; i < kAtoms; ++i) {
    s.atomX[i] = static_cast<double>(i * 7919LL % 1000) * 0.01 - 5.0;
    // The LL is needed: 59999 * 104729 is about 6.3e9, past a 32-bit int.
    s.atomY[i] = static_cast<double>(i * 104729LL % 997) * 0.01 - 5.0;
    s.atomZ[i] = (i * 13 % 101) * 0.1 - 5.0;
    s.atomSpecies[i] = i % 3;
  }
  s.atomSpecies[17] = 9, s.atomSpecies[18] = -1;
  s.atomZ[100] = 100.0, s.atomZ[101] = 250.0;  // at and behind the eye
  s.atomX[200] = 1e300, s.atomX[201] = std::numeric_limits<double>::quiet_NaN();
  for (int sp = 0; sp < 3; ++sp) s.radiusFactor[sp] = 0.5 + sp, s.fillR[sp] = 80 * sp, s.lineB[sp] = 200 - sp;
  s.rot[0][0] = 1, s.rot[1][1] = 1, s.rot[2][2] = 1;
  s.zoom = 100, s.eyeDistance = 100, s.atomRadius = 0.05, s.screenEdge = 12, s.showAxes = 1;
  s.drawOrder.resize(kAtoms);
  // 7 shares no factor with 60000, so this names each atom once in jumbled order, until the next
  // line overwrites the entries for atoms 38 and 45.
  for (int i = 0; i < kAtoms; ++i) s.drawOrder[i] = (i * 7 + 3) % kAtoms;
  s.drawOrder[5] = -4, s.drawOrder[6] = kAtoms + 10;

  for (const bool hideOne : {false, true}) {
    SCOPED_TRACE(hideOne ? "species 1 hidden" : "all shown");
    PictureInput in = pictureInput(s);
    if (hideOne) in.hiddenSpecies = {false, true, false};
    RecordingSurface onePass;
    BatchRecordingSurface batch;
    Projection kept, keptByBatch;
    keptByBatch.discs.resize(kAtoms + 5);  // a buffer left longer by an earlier picture
    const ProjectionSummary expected = renderPicture(onePass, in, {0, 0, 640, 480}, 0, -1, &kept);
    const ProjectionSummary got = renderPicture(batch, in, {0, 0, 640, 480}, 0, -1, &keptByBatch);
    // Keeps two empty logs from passing as a match; hiding species 1 still leaves about 40,000
    // atoms.
    EXPECT_GT(callsNamed(onePass, "ellipse").size(), 30'000u);
    EXPECT_EQ(batch.calls(), onePass.calls());
    ASSERT_EQ(keptByBatch.discs.size(), kept.discs.size());
    for (std::size_t i = 0; i < kept.discs.size(); ++i) {
      const Disc &a = kept.discs[i], &b = keptByBatch.discs[i];
      // Compared without tolerance, so both paths must reach equal values, and a NaN in either
      // would fail. The ASSERT stops at the first difference, which could otherwise be reported
      // thousands of times.
      ASSERT_TRUE(a.x == b.x && a.y == b.y && a.r == b.r && a.atom == b.atom && a.species == b.species) << i;
    }
    EXPECT_EQ(got.projected, expected.projected);
    // At and behind the eye, and the not-a-number atom (no place in front of the eye);
    // atom 100 is of species 1.
    EXPECT_EQ(got.behindEye, hideOne ? 2 : 3);
    EXPECT_EQ(got.behindEye, expected.behindEye);
    EXPECT_EQ(got.notFinite, expected.notFinite);
    EXPECT_EQ(got.lastP, expected.lastP);
    EXPECT_EQ(keptByBatch.summary.projected, expected.projected);
  }
  resetScene();
}
