#include "render/disc_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/int_coordinate.h"
#include "model/parallel_parts.h"

namespace {

// Pictures of at least this many atoms are drawn as a batch.
constexpr int kBatchAtoms = 20'000;
constexpr std::size_t kAtomsPerPart = 20'000;
constexpr int kMaxParts = 8;

// An atom projected in the order of the atom arrays.
struct AtomPlace {
  double x = 0.0, y = 0.0, r = 0.0;
  int species = -1;  // -1: passed over
  bool behindEye = false;
};

// The most atoms projected through a list of places in the order of their arrays.
constexpr std::size_t kMostPlaces = 4'000'000;

// Atom a of in projected (species -1: passed over).
AtomPlace placeOf(const PictureInput& in, const PictureFrame& frame, int a) {
  AtomPlace place;
  place.species = drawnSpeciesOf(in, a);
  if (place.species < 0) return place;
  const ProjectedAtom p = projectAtom(in, frame, a, in.styles[place.species].radiusFactor);
  place.x = p.disc.x, place.y = p.disc.y, place.r = p.disc.r;
  place.behindEye = p.behindEye;
  return place;
}

// Buffers kept between pictures: a drag repaints a million atoms many times a second,
// and fresh buffers would fault their pages in every time.
struct BatchBuffers {
  std::vector<AtomPlace> places;
  std::vector<EllipseFigure> figures;
};

thread_local BatchBuffers buffers;

template <class T>
void ensureSize(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

std::size_t partStart(std::size_t n, int parts, int k) {
  return n * static_cast<std::size_t>(k) / static_cast<std::size_t>(parts);
}

// Moves what each part left at the start of its own range together, in order; returns
// how many items there are.
template <class T>
std::size_t gather(std::vector<T>& items, const std::vector<std::size_t>& begin,
                   const std::vector<std::size_t>& count) {
  std::size_t end = 0;
  for (std::size_t k = 0; k < begin.size(); ++k) {
    if (begin[k] != end)
      std::copy_n(items.begin() + std::ptrdiff_t(begin[k]), count[k], items.begin() + std::ptrdiff_t(end));
    end += count[k];
  }
  return end;
}

}  // namespace

std::optional<EllipseFigure> discFigure(const Disc& d, int ySign, Colour line, Colour fill) {
  const auto left = truncateToInt(d.x - d.r);
  const auto top = truncateToInt(d.y + ySign * d.r);
  const auto right = truncateToInt(d.x + d.r);
  const auto bottom = truncateToInt(d.y - ySign * d.r);
  if (!left || !top || !right || !bottom) return std::nullopt;
  return EllipseFigure{*left, *top, *right, *bottom, line, fill};
}

bool projectsInParts(const PictureInput& in) {
  // Projecting in array order pays when the draw order names most of the arrays.
  return in.drawCount >= kBatchAtoms && in.atomCount <= 2 * static_cast<long long>(in.drawCount);
}

bool drawsAsBatch(const DrawingSurface& surface, std::size_t count) {
  return count >= static_cast<std::size_t>(kBatchAtoms) && surface.drawsEllipseBatches();
}

ProjectionSummary projectDiscsInParts(const PictureInput& in, const PictureFrame& frame, std::vector<Disc>& keep) {
  const auto atoms = static_cast<std::size_t>(std::max(in.atomCount, 0));
  const auto n = static_cast<std::size_t>(std::max(in.drawCount, 0));
  // Very large scenes are projected in the draw order straight away: the places of all
  // their atoms would take as much memory again as the discs.
  const bool throughPlaces = atoms <= kMostPlaces;
  if (throughPlaces) ensureSize(buffers.places, atoms);
  ensureSize(keep, n);
  AtomPlace* const places = buffers.places.data();
  Disc* const discs = keep.data();

  // Each part works on copies on its own stack: reading the caller's input where another
  // thread writes nearby (its stack frames) would cost more than the part saves.

  // The atoms in the order of their arrays, which are read straight through; in draw
  // order each atom's coordinates would be four reads far apart.
  const int atomParts = partsFor(atoms, kAtomsPerPart, kMaxParts);
  if (throughPlaces)
    runInParts(atomParts, [&](int k) {
      const PictureInput local = in;
      const PictureFrame localFrame = frame;
      const std::size_t end = partStart(atoms, atomParts, k + 1);
      for (std::size_t a = partStart(atoms, atomParts, k); a < end; ++a)
        places[a] = placeOf(local, localFrame, static_cast<int>(a));
    });

  // Then the draw order, in stretches: each part leaves its discs at the start of its
  // own range of the buffer, and its counts in its own slot.
  const int parts = partsFor(n, kAtomsPerPart, kMaxParts);
  const auto partCount = static_cast<std::size_t>(parts);
  std::vector<std::size_t> begin(partCount), discCount(partCount);
  std::vector<ProjectionSummary> summaries(partCount);
  std::vector<int> lastAtom(partCount, -1);
  for (std::size_t k = 0; k < partCount; ++k) begin[k] = partStart(n, parts, static_cast<int>(k));
  runInParts(parts, [&](int k) {
    const PictureInput local = in;
    const auto part = static_cast<std::size_t>(k);
    const std::size_t first = begin[part], end = partStart(n, parts, k + 1);
    Disc* discOut = discs + first;
    ProjectionSummary summary;
    int last = -1;
    const PictureFrame localFrame = frame;
    // The places (or the atoms) are read far apart: ask for them a little ahead.
    constexpr std::size_t kAhead = 24;
    for (std::size_t i = first; i < end; ++i) {
      if (i + kAhead < end) {
        const int ahead = local.drawOrder[i + kAhead];
        if (ahead >= 0 && ahead < local.atomCount) {
          if (throughPlaces) {
            __builtin_prefetch(places + ahead);
          } else {
            __builtin_prefetch(local.x + ahead);
            __builtin_prefetch(local.y + ahead);
            __builtin_prefetch(local.z + ahead);
            __builtin_prefetch(local.species + ahead);
          }
        }
      }
      const int a = local.drawOrder[i];
      if (a < 0 || a >= local.atomCount) continue;
      const AtomPlace place = throughPlaces ? places[a] : placeOf(local, localFrame, a);
      if (place.species < 0) continue;
      last = a;
      ++summary.projected;
      if (place.behindEye) ++summary.behindEye;
      if (!std::isfinite(place.x) || !std::isfinite(place.y) || !std::isfinite(place.r)) {
        ++summary.notFinite;
        continue;
      }
      *discOut++ = Disc{place.x, place.y, place.r, a, place.species};
    }
    summaries[part] = summary;
    lastAtom[part] = last;
    discCount[part] = static_cast<std::size_t>(discOut - (discs + first));
  });
  keep.resize(gather(keep, begin, discCount));

  ProjectionSummary summary;
  int last = -1;
  for (std::size_t k = 0; k < partCount; ++k) {
    if (lastAtom[k] >= 0) last = lastAtom[k];
    summary.projected += summaries[k].projected;
    summary.notFinite += summaries[k].notFinite;
    summary.behindEye += summaries[k].behindEye;
  }
  if (last >= 0) {
    // The axes take the perspective factor of the last atom projected.
    const int sp = drawnSpeciesOf(in, last);
    summary.anyAtom = true;
    summary.lastP = projectAtom(in, frame, last, in.styles[sp].radiusFactor).P;
    for (int c = 0; c < 3; ++c) summary.axisEnd[c] = axisEndPoint(in, frame, static_cast<ModelAxis>(c), summary.lastP);
  }
  return summary;
}

void drawDiscs(DrawingSurface& surface, const std::vector<Disc>& discs, std::size_t first, std::size_t last, int ySign,
               const Colour* lineOf, const DiscFills& fills) {
  if (!drawsAsBatch(surface, last - first)) {
    for (std::size_t i = first; i < last; ++i) {
      const Disc& d = discs[i];
      const std::optional<EllipseFigure> f = discFigure(d, ySign, lineOf[d.species], fills.of(d));
      if (f) withPenAndBrush(surface, f->line, f->fill, [&] { surface.ellipse(f->left, f->top, f->right, f->bottom); });
    }
    return;
  }
  // The figures in parts, each at the start of its own range, then drawn in one call.
  const std::size_t n = last - first;
  ensureSize(buffers.figures, n);
  EllipseFigure* const figures = buffers.figures.data();
  const int parts = partsFor(n, kAtomsPerPart, kMaxParts);
  const auto partCount = static_cast<std::size_t>(parts);
  std::vector<std::size_t> begin(partCount), figureCount(partCount);
  for (std::size_t k = 0; k < partCount; ++k) begin[k] = partStart(n, parts, static_cast<int>(k));
  runInParts(parts, [&](int k) {
    const auto part = static_cast<std::size_t>(k);
    const std::size_t start = begin[part], end = partStart(n, parts, k + 1);
    EllipseFigure* out = figures + start;
    for (std::size_t i = start; i < end; ++i) {
      const Disc& d = discs[first + i];
      if (const std::optional<EllipseFigure> f = discFigure(d, ySign, lineOf[d.species], fills.of(d))) *out++ = *f;
    }
    figureCount[part] = static_cast<std::size_t>(out - (figures + start));
  });
  surface.ellipses(figures, gather(buffers.figures, begin, figureCount));
}
