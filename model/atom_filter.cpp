/*
 * Thins a frame to the atoms that an expression and a slab let through, and works out which
 * offsets a slab can usefully take. applyAtomFilter gathers one mark per atom from selectAtoms,
 * atomsInSlab or both, and keepAtoms then squeezes the per-atom arrays through compact. Marks go
 * by atom index, so both sets must be made before any atom leaves the frame. boxOfAtoms and
 * offsetsAcross stand apart from that path and change nothing.
 */
#include "model/atom_filter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "model/expression_values.h"

namespace {

// Works in place and keeps the order: out never passes i, so no value is overwritten before it has
// been read.
template <class T>
void compact(std::vector<T>& values, const std::vector<char>& keep) {
  if (values.size() != keep.size()) return;  // the frame does not say this of every atom
  std::size_t out = 0;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (keep[i]) values[out++] = std::move(values[i]);
  values.resize(out);
}

}  // namespace

std::string readSlab(const std::string& text, Slab& slab) {
  double v[5] = {};
  std::size_t start = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    // The fifth field runs to the end of the text, so a sixth number leaves a comma unread and
    // fails the end != last test below.
    const std::size_t comma = k < 4 ? text.find(',', start) : text.size();
    const char* first = text.data() + start;
    const char* last = text.data() + (comma == std::string::npos ? text.size() : comma);
    const auto [end, error] = std::from_chars(first, last, v[k]);
    // from_chars skips no leading blanks, so "0, 0,1,5,2" is refused; it does accept "inf" and
    // "nan", hence the isfinite test.
    if (comma == std::string::npos || first == last || error != std::errc() || end != last || !std::isfinite(v[k]))
      return "wants five numbers NX,NY,NZ,OFFSET,WIDTH, not '" + text + "'";
    start = comma + 1;
  }
  if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0) return "wants a normal NX,NY,NZ that is not zero, not '" + text + "'";
  if (!(v[4] > 0.0)) return "wants a WIDTH above zero, not '" + text + "'";
  // Stored only after every check, so a refused text leaves slab as it was.
  slab = Slab{{v[0], v[1], v[2]}, v[3], v[4]};
  return "";
}

std::vector<char> atomsInSlab(const Frame& frame, const Slab& slab) {
  const auto& n = slab.normal;
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const double ux = n[0] / length, uy = n[1] / length, uz = n[2] / length;
  // Normal 0,0,2 with offset 3 and width 2 has length 2, so uz is 1 and atoms with z from 2 to 4
  // are inside, both ends included.
  const double low = slab.offset - slab.width / 2, high = slab.offset + slab.width / 2;
  std::vector<char> inside(frame.atomCount());
  for (std::size_t i = 0; i < inside.size(); ++i) {
    const double d = ux * frame.x[i] + uy * frame.y[i] + uz * frame.z[i];
    // A NaN distance fails both comparisons, which puts the atom outside.
    inside[i] = d >= low && d <= high ? 1 : 0;
  }
  return inside;
}

std::optional<AtomBox> boxOfAtoms(std::span<const double> x, std::span<const double> y, std::span<const double> z) {
  const std::size_t n = std::min({x.size(), y.size(), z.size()});
  std::optional<AtomBox> box;
  for (std::size_t i = 0; i < n; ++i) {
    const std::array<double, 3> r{x[i], y[i], z[i]};
    if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2])) continue;
    // The first finite atom sets both corners, so no made-up starting bounds can leak into the
    // box.
    if (!box) box = AtomBox{r, r};
    for (std::size_t k = 0; k < 3; ++k) {
      box->low[k] = std::min(box->low[k], r[k]);
      box->high[k] = std::max(box->high[k], r[k]);
    }
  }
  return box;
}

std::array<double, 2> offsetsAcross(const AtomBox& box, const std::array<double, 3>& normal) {
  const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  // Each axis adds its nearer and its farther end: the box's extreme corners.
  double low = 0.0, high = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double u = normal[k] / length;
    // A negative u swaps the ends: z from 2 to 5 along 0,0,-1 gives -5 and -2.
    low += std::min(u * box.low[k], u * box.high[k]);
    high += std::max(u * box.low[k], u * box.high[k]);
  }
  return {low, high};
}

void keepAtoms(Frame& frame, const std::vector<char>& keep) {
  // When every atom stays, fileIndex is not filled in either.
  if (keep.size() != frame.atomCount() || std::all_of(keep.begin(), keep.end(), [](char k) { return k != 0; })) return;
  // Each atom left keeps its place in the file, by which it is numbered.
  std::vector<std::uint32_t>& places = frame.identity.fileIndex;
  // A first thinning takes the index itself as the place: marks 1,0,1 give places 0,2. A later one
  // must thin the places already noted: marks 0,1 then leave 2, not 1.
  if (places.size() != keep.size()) {
    places.clear();
    for (std::size_t i = 0; i < keep.size(); ++i)
      if (keep[i]) places.push_back(static_cast<std::uint32_t>(i));
  } else {
    compact(places, keep);
  }
  compact(frame.x, keep);
  compact(frame.y, keep);
  compact(frame.z, keep);
  compact(frame.species, keep);
  compact(frame.identity.ids, keep);
  compact(frame.identity.atomNames, keep);
  compact(frame.identity.residues, keep);
  for (std::vector<double>& column : frame.quantities.columns) compact(column, keep);
}

std::optional<ExpressionError> applyAtomFilter(const AtomFilter& filter, Frame& frame) {
  std::vector<char> keep;
  if (filter.select)
    if (auto error = selectAtoms(*filter.select, frame, keep)) return error;
  if (filter.slab) {
    const std::vector<char> inside = atomsInSlab(frame, *filter.slab);
    // With no expression keep is still empty and the slab decides alone; otherwise an atom has to
    // pass both.
    if (keep.empty())
      keep = inside;
    else
      for (std::size_t i = 0; i < keep.size(); ++i) keep[i] = static_cast<char>(keep[i] && inside[i]);
  }
  if (!keep.empty()) keepAtoms(frame, keep);
  return std::nullopt;
}
