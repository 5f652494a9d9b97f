/*
 * Turns the scene into a PictureInput and projects its atoms and cell corners into picture
 * coordinates. pictureInput borrows the scene's arrays, while SceneSnapshot builds the same input
 * and then points it at its own copies. Atoms and corners both go through projectPoint, so the
 * cell lines stay aligned with the discs. Large pictures leave projectDiscs for the version that
 * works in parts; the others are projected in one pass over the draw order.
 */
#include "render/projection.h"

#include <algorithm>
#include <limits>

#include "model/scene_colours.h"
#include "model/visibility.h"
#include "render/disc_batch.h"

namespace {

// The limit is raised to 0 before the cast, because a negative one would become a huge size_t and
// bound nothing. A scene with lastAtom -1 therefore gives a limit of 0 and an empty picture.
int boundedCount(std::size_t a, std::size_t b, int limit) {
  return static_cast<int>(std::min<std::size_t>({a, b, static_cast<std::size_t>(std::max(limit, 0))}));
}

}  // namespace

PictureInput pictureInput(const SceneState& s) {
  PictureInput in;
  // The shortest of the four arrays sets the count, so an index below atomCount is valid in each
  // of them.
  const std::size_t atoms = std::min({s.atomX.size(), s.atomY.size(), s.atomZ.size(), s.atomSpecies.size()});
  in.x = s.atomX.data();
  in.y = s.atomY.data();
  in.z = s.atomZ.data();
  in.species = s.atomSpecies.data();
  in.atomCount = boundedCount(atoms, atoms, kSceneAtomLimit);
  in.drawOrder = s.drawOrder.data();
  // Bounded by both the list and lastAtom: with lastAtom 9 and 8 entries in drawOrder, 8 are
  // drawn.
  in.drawCount = boundedCount(s.drawOrder.size(), s.drawOrder.size(), s.lastAtom + 1);
  in.lastSpecies = s.lastSpecies;
  // The colouring is taken only when it has one fill for each atom up to lastAtom; otherwise it
  // stays null and the species' colours apply.
  if (s.colouring && s.colouring->fill.size() == static_cast<std::size_t>(s.lastAtom + 1)) in.colouring = s.colouring;
  in.hiddenSpecies = hiddenSpeciesSlots(s);
  for (int sp = 0; sp < kSpeciesCapacity; ++sp)
    in.styles[sp] = {s.radiusFactor[sp], s.fillR[sp], s.fillG[sp], s.fillB[sp], s.lineR[sp], s.lineG[sp], s.lineB[sp]};
  in.zoom = s.zoom;
  in.eyeDistance = s.eyeDistance;
  in.atomRadius = s.atomRadius;
  in.screenEdge = s.screenEdge;
  in.centerX = s.centerX;
  in.centerY = s.centerY;
  in.centerZ = s.centerZ;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) in.rot[r][c] = s.rot[r][c];
  in.backR = s.backR;
  in.backG = s.backG;
  in.backB = s.backB;
  in.showAxes = s.showAxes;
  in.cell = s.cell;
  in.showCell = s.showCell;
  in.cellR = s.cellR;
  in.cellG = s.cellG;
  in.cellB = s.cellB;
  if (s.showBonds) {
    in.bonds = s.bonds.bonds.data();
    in.bondCount = static_cast<int>(std::min<std::size_t>(s.bonds.bonds.size(), std::numeric_limits<int>::max()));
    in.bondRadius = s.bondRadius;
  }
  return in;
}

// input_ first borrows from s, which supplies the bounded counts for the copies. Only then are its
// pointers moved to the snapshot's own vectors, which must not be resized afterwards.
SceneSnapshot::SceneSnapshot(const SceneState& s) : input_(pictureInput(s)) {
  const auto atoms = static_cast<std::size_t>(input_.atomCount);
  x_.assign(s.atomX.begin(), s.atomX.begin() + static_cast<std::ptrdiff_t>(atoms));
  y_.assign(s.atomY.begin(), s.atomY.begin() + static_cast<std::ptrdiff_t>(atoms));
  z_.assign(s.atomZ.begin(), s.atomZ.begin() + static_cast<std::ptrdiff_t>(atoms));
  species_.assign(s.atomSpecies.begin(), s.atomSpecies.begin() + static_cast<std::ptrdiff_t>(atoms));
  drawOrder_.assign(s.drawOrder.begin(), s.drawOrder.begin() + input_.drawCount);
  bonds_.assign(input_.bonds, input_.bonds + input_.bondCount);
  input_.x = x_.data();
  input_.y = y_.data();
  input_.z = z_.data();
  input_.species = species_.data();
  input_.drawOrder = drawOrder_.data();
  input_.bonds = bonds_.data();
}

// The radius shrinks with distance through the same P as the position: atomRadius 1, radiusFactor
// 0.5, P 2 and scale 100 give r = 100. The index is not checked here, and disc.species is left for
// forEachDisc to fill in.
ProjectedAtom projectAtom(const PictureInput& in, const PictureFrame& frame, int a, double radiusFactor) {
  const ProjectedPoint point = projectPoint(in, frame, in.x[a], in.y[a], in.z[a]);
  ProjectedAtom p;
  p.behindEye = point.behindEye;
  p.P = point.P;
  p.disc.x = point.place.x;
  p.disc.y = point.place.y;
  p.disc.r = in.atomRadius * radiusFactor * p.P * frame.scale;
  p.disc.atom = a;
  return p;
}

PicturePoint axisEndPoint(const PictureInput& in, const PictureFrame& frame, ModelAxis axis, double P) {
  const int c = static_cast<int>(axis);
  PicturePoint end;
  // Column c of rot is the rotated unit vector of the axis, so its first two entries give the
  // direction in the picture. With screenEdge 10, P 1 and scale 50, an axis lying flat is 100
  // units long.
  end.x = frame.cx + 0.2 * in.screenEdge * P * frame.scale * in.rot[0][c];
  end.y = frame.cy + frame.ySign * 0.2 * in.screenEdge * P * frame.scale * in.rot[1][c];
  return end;
}

ProjectionSummary projectDiscs(const PictureInput& in, const PictureFrame& frame, std::vector<Disc>& discs) {
  if (projectsInParts(in)) return projectDiscsInParts(in, frame, discs);
  discs.clear();
  // A negative drawCount must become 0 before the cast, or reserve would be asked for an enormous
  // size.
  const auto n = static_cast<std::size_t>(std::max(in.drawCount, 0));
  discs.reserve(n);
  return forEachDisc(in, frame, [&discs](const Disc& disc) { discs.push_back(disc); });
}

void projectPicture(const PictureInput& in, const PictureFrame& frame, Projection& out) {
  out.summary = projectDiscs(in, frame, out.discs);
}

std::vector<std::array<EdgeEnd, 2>> cellEdges(const PictureInput& in, const PictureFrame& frame) {
  std::vector<std::array<EdgeEnd, 2>> edges;
  if (in.showCell == 0 || !in.cell) return edges;
  const Cell& c = *in.cell;
  // Corner k is origin + a (bit 0) + b (bit 1) + c (bit 2), projected like an atom's centre.
  std::array<EdgeEnd, 8> corner{};
  std::array<bool, 8> drawable{};
  for (int k = 0; k < 8; ++k) {
    std::array<double, 3>& p = corner[k].model;
    for (int i = 0; i < 3; ++i)
      p[i] = c.origin[i] + ((k & 1) ? c.a[i] : 0.0) + ((k & 2) ? c.b[i] : 0.0) + ((k & 4) ? c.c[i] : 0.0);
    const ProjectedPoint q = projectPoint(in, frame, p[0], p[1], p[2]);
    corner[k].place = q.place;
    corner[k].P = q.P;
    drawable[k] = !q.behindEye && std::isfinite(q.place.x) && std::isfinite(q.place.y);
  }
  // Corners that differ in one bit share an edge. Starting only from the corner with that bit
  // clear yields each edge once: 8 corners times 3 bits, halved, is 12. Corner 1, for example,
  // leads to 3 and 5. A corner that is not drawable drops the three edges meeting there.
  for (int k = 0; k < 8; ++k)
    for (int bit : {1, 2, 4})
      if (!(k & bit) && drawable[k] && drawable[k | bit]) edges.push_back({corner[k], corner[k | bit]});
  return edges;
}

std::vector<PictureLine> cellLines(const PictureInput& in, const PictureFrame& frame) {
  std::vector<PictureLine> lines;
  for (const std::array<EdgeEnd, 2>& edge : cellEdges(in, frame)) lines.push_back({edge[0].place, edge[1].place});
  return lines;
}
