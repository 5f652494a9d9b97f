#include "model/bond_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "model/elements.h"
#include "model/large_buffers.h"
#include "model/parallel_parts.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Vec = std::array<double, 3>;
using Image = std::array<std::int8_t, 3>;
using Place = std::array<float, 3>;

// A search that would test more candidate pairs than this is not done: every atom
// counts against the atoms around it, so sensible atoms stay far below.
std::uint64_t pairCheckLimit(std::int64_t atoms) { return 400 * static_cast<std::uint64_t>(atoms) + 4'000'000; }

// Wraps of a periodic coordinate are kept in 16 bits; atoms further away get no bonds.
constexpr int kMaxWrap = 32767;
constexpr std::uint32_t kNoBin = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint8_t kCappedFlag = 0x80;
constexpr std::uint8_t kCountMask = 0x7F;
// Atoms a part of the work takes at least, and the most parts.
constexpr std::size_t kAtomsPerPart = 1 << 15;
constexpr int kMaxParts = 8;
// Each atom's offset into the bonds is kept per block of this many atoms.
constexpr int kBlockShift = 4;
// A partner's code: its stretch of neighbour atoms and its place in the stretch.
constexpr int kPlaceBits = 11;
constexpr std::uint32_t kPlaceMask = (1u << kPlaceBits) - 1;
// Distances worked out at once (the compiler's vectors take them together).
constexpr std::uint32_t kBlock = 8;
// Rows of bins whose corners are kept (a few hundred kilobytes at most).
constexpr std::int64_t kMostCorners = 1 << 16;
// Bonds an atom starts (to later atoms) that the first room for codes allows for.
constexpr int kCodesPerAtom = 8;

double dot(const Vec& p, const Vec& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
Vec cross(const Vec& p, const Vec& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}

// Bit i set when the squared distance from (-bx, -by, -bz) to entry i of the places
// (kBlock of them) is at most limit.
std::uint32_t withinReach(const float* xs, const float* ys, const float* zs, float bx, float by, float bz,
                          float limit) {
#if defined(__SSE2__)
  const __m128 ox = _mm_set1_ps(bx), oy = _mm_set1_ps(by), oz = _mm_set1_ps(bz), most = _mm_set1_ps(limit);
  std::uint32_t mask = 0;
  for (std::uint32_t h = 0; h < kBlock; h += 4) {
    const __m128 dx = _mm_add_ps(ox, _mm_loadu_ps(xs + h));
    const __m128 dy = _mm_add_ps(oy, _mm_loadu_ps(ys + h));
    const __m128 dz = _mm_add_ps(oz, _mm_loadu_ps(zs + h));
    const __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    mask |= static_cast<std::uint32_t>(_mm_movemask_ps(_mm_cmple_ps(squared, most))) << h;
  }
  return mask;
#else
  std::uint32_t mask = 0;
  for (std::uint32_t i = 0; i < kBlock; ++i) {
    const float dx = bx + xs[i], dy = by + ys[i], dz = bz + zs[i];
    mask |= static_cast<std::uint32_t>(dx * dx + dy * dy + dz * dz <= limit) << i;
  }
  return mask;
#endif
}

// A partner found for an atom: which atom, across which image, how far (squared).
struct Partner {
  std::int32_t atom;
  Image image;
  Image cells;         // the cell translation between the two atoms as the bins hold them
  bool exact;          // squared is the exact distance, not the estimate from the bins' floats
  std::uint16_t code;  // where the search found it (AtomGrid::decode)
  double squared;
};

bool nearerFirst(const Partner& p, const Partner& q) {
  if (p.squared != q.squared) return p.squared < q.squared;
  if (p.atom != q.atom) return p.atom < q.atom;
  return p.image < q.image;
}
bool byAtomThenImage(const Partner& p, const Partner& q) {
  return p.atom != q.atom ? p.atom < q.atom : p.image < q.image;
}

// Atoms of bins next to a bin, in bin order: those of up to three bins along the first
// edge, one row of bins, with the cell translation (-1, 0 or 1 along each edge) that
// brings them next to the bin's atoms, and which of the rows' offsets they lie at.
struct NeighbourAtoms {
  std::uint32_t begin, end;
  Image cells;
  std::uint8_t offset;
};
// The cells and offset of an entry stored as one word: stored byte by byte and read
// back as words, they would wait for the stores to reach the cache (the processor
// passes a store on to a load only when the load lies within it).
inline void setCellsAndOffset(NeighbourAtoms& to, const Image& cells, std::uint8_t offset) {
  if constexpr (std::endian::native == std::endian::little && offsetof(NeighbourAtoms, offset) == 11 &&
                offsetof(NeighbourAtoms, cells) == 8) {
    const std::uint32_t word = std::uint32_t{static_cast<std::uint8_t>(cells[0])} |
                               std::uint32_t{static_cast<std::uint8_t>(cells[1])} << 8 |
                               std::uint32_t{static_cast<std::uint8_t>(cells[2])} << 16 | std::uint32_t{offset} << 24;
    std::memcpy(reinterpret_cast<unsigned char*>(&to) + 8, &word, sizeof word);
  } else {
    to.cells = cells;
    to.offset = offset;
  }
}
// Nine rows around a bin, each of at most two stretches (one of them across the cell's face).
using Neighbours = std::array<NeighbourAtoms, 18>;

// The atoms sorted into bins at least as wide as the longest bond, in the cell's
// fractional coordinates (Cartesian ones without a repeating cell), in flat arrays in
// bin order. Along a repeating edge of fewer than three bins there is one bin, and each
// pair's nearest image along it is looked for among three.
//
// Each atom's place is kept as floats from the corner of its row of bins (along the first
// edge), so that the atoms of three bins of a row are one stretch with one place to
// measure from. A pair's distance from the floats is within a small margin of the exact
// one, which is worked out only for the few pairs within that margin of their cutoff or
// of the shortest bond, so the bonds are those of the exact distances.
class AtomGrid {
 public:
  AtomGrid(const BondAtoms& atoms, const Cell* cell, const BondCutoffs& cutoffs, double reach, int parts)
      : atoms_(atoms), cutoffs_(cutoffs) {
    setBasis(cell);
    sortIntoBins(reach, parts);
  }

  /// True when the search would test more than limit candidate pairs.
  bool crowded(std::uint64_t limit) const {
    // Each offset pairs every bin with another at most once, so the sum of the squared
    // bin counts times the offsets bounds the pairs; only above it are they counted.
    std::uint64_t squares = 0;
    for (std::uint32_t b = 0; b < binCount_; ++b) {
      const std::uint64_t here = binStart_[b + 1] - binStart_[b];
      squares += here * here;
    }
    if (squares <= limit / 27) return false;
    std::uint64_t total = 0;
    Neighbours around{};
    Rows rows;
    for (std::uint32_t b = 0; b < binCount_; ++b) {
      const std::uint64_t here = binStart_[b + 1] - binStart_[b];
      if (here == 0) continue;
      std::uint64_t near = 0;
      const int count = neighbours(b, rows, around);
      for (int o = 0; o < count; ++o)
        near += around[static_cast<std::size_t>(o)].end - around[static_cast<std::size_t>(o)].begin;
      total += here * near;
      if (total > limit) return true;
    }
    return false;
  }

  /// Places every binned atom in its bin (after crowded(), which does not need them).
  void place(int parts) {
    const std::size_t kept = order_.size();
    if (!smallAxes_) {
      // Zeros past the last atom, for the last block of distances.
      for (LargeVector<float>* rel : {&relX_, &relY_, &relZ_}) {
        resizeLarge(*rel, kept + kBlock);
        std::fill(rel->begin() + static_cast<std::ptrdiff_t>(kept), rel->end(), 0.0f);
      }
    }
    resizeLarge(speciesInBin_, kept);
    if (anyWrap_) resizeLarge(wraps_, kept);
    runInParts(parts, [&](int part) {
      for (std::uint32_t k = binStart_[firstBin(part, parts)]; k < binStart_[firstBin(part + 1, parts)]; ++k) {
        const std::uint32_t i = order_[k];
        const Placed& at = placed_[i];
        speciesInBin_[k] = at.species;
        if (anyWrap_) {
          const std::array<int, 3> w = wrapOf(i);
          wraps_[k] = {static_cast<std::int16_t>(w[0]), static_cast<std::int16_t>(w[1]),
                       static_cast<std::int16_t>(w[2])};
        }
        if (smallAxes_) continue;
        relX_[k] = at.rel[0];
        relY_[k] = at.rel[1];
        relZ_[k] = at.rel[2];
      }
    });
    freeRoom(placed_);
    setMargins(largest_, farthest_);
  }

  std::uint32_t binCount() const { return binCount_; }
  std::uint32_t binBegin(std::uint32_t b) const { return binStart_[b]; }
  std::uint32_t binEnd(std::uint32_t b) const { return binStart_[b + 1]; }
  std::int32_t atomAt(std::uint32_t k) const { return static_cast<std::int32_t>(order_[k]); }

  /// The first bin of part (of parts): the bins split so that each part has about as
  /// many atoms.
  std::uint32_t firstBin(int part, int parts) const {
    if (part >= parts) return binCount_;
    const std::uint64_t atoms =
        std::uint64_t{binStart_[binCount_]} * static_cast<std::uint64_t>(part) / static_cast<std::uint64_t>(parts);
    return static_cast<std::uint32_t>(std::lower_bound(binStart_.begin(), binStart_.end() - 1, atoms) -
                                      binStart_.begin());
  }

  /// The rows of bins (along the first edge) around a bin's row, itself included: where
  /// each starts, the cells crossed to it and its offset. Kept for the bins of one row.
  struct Rows {
    struct Row {
      std::uint32_t start;
      std::int8_t cellsY, cellsZ;
      std::uint8_t offset;
    };
    std::array<Row, 9> row{};
    int count = 0;
    std::uint32_t of = kNoBin;  // the row they are around
  };

  /// The atoms of the distinct bins around bin (itself included), in stretches, each
  /// with the cell translation that brings them next to bin's; returns how many. rows
  /// keeps what the bins of a row share.
  int neighbours(std::uint32_t bin, Rows& rows, Neighbours& out) const {
    const auto columns = static_cast<std::uint32_t>(bins_[0]);
    if (bin / columns != rows.of) rowsAround(bin, rows);
    // Along the first edge, one or two stretches of bins: [first, last] with cells.
    struct Stretch {
      std::uint32_t first, last;
      std::int8_t cells;
    };
    std::array<Stretch, 2> stretches{};
    int stretchCount = 1;
    const std::uint32_t x = bin % columns;
    if (!periodic_[0] || columns == 1) {
      stretches[0] = {x > 0 ? x - 1 : 0, std::min(x + 1, columns - 1), 0};
    } else if (x == 0) {
      stretches = {Stretch{columns - 1, columns - 1, -1}, Stretch{0, 1, 0}};
      stretchCount = 2;
    } else if (x == columns - 1) {
      stretches = {Stretch{x - 1, x, 0}, Stretch{0, 0, 1}};
      stretchCount = 2;
    } else {
      stretches[0] = {x - 1, x + 1, 0};
    }
    const std::uint32_t* const start = binStart_.data();
    int count = 0;
    for (int r = 0; r < rows.count; ++r) {
      const Rows::Row& row = rows.row[static_cast<std::size_t>(r)];
      for (int k = 0; k < stretchCount; ++k) {
        const Stretch& st = stretches[static_cast<std::size_t>(k)];
        NeighbourAtoms& to = out[static_cast<std::size_t>(count++)];
        to.begin = start[row.start + st.first];
        to.end = start[row.start + st.last + 1];
        setCellsAndOffset(to, {st.cells, row.cellsY, row.cellsZ}, static_cast<std::uint8_t>(row.offset + st.cells + 1));
      }
    }
    return count;
  }

  /// Calls take(j, image, cells, exact, squared, code) for every partner j of the atom
  /// at k (in bin order) within its pair's cutoff, across image; squared is its distance,
  /// exact or (exact false) the floats' estimate, and code tells decode where it was
  /// found (when compact()).
  template <class Take>
  void forEachPartner(std::uint32_t k, const Neighbours& around, int count, const Take& take) const {
    if (smallAxes_) {
      forEachPartnerMeasured(k, around, count, take);
      return;
    }
    const std::uint32_t a = order_[k];
    const float *const xs = relX_.data(), *const ys = relY_.data(), *const zs = relZ_.data();
    const std::uint8_t* const species = speciesInBin_.data();
    const std::size_t row = static_cast<std::size_t>(species[k]) * static_cast<std::size_t>(cutoffs_.species);
    const float* loose = &loose_[row];
    const float* tight = &tight_[row];
    const double* cut = &cutoffs_.maxSquared[row];
    // The blocks' test is a little wider than any cutoff, whatever their rounding.
    const float reach = loosest_[species[k]] * 1.001f, closeIn = closeIn_, closeOut = closeOut_;
    const std::array<int, 3> wa = wrapAt(k);
    Vec pa{};
    bool placed = false;  // pa worked out (for the exact distances)
    for (int n = 0; n < count; ++n) {
      const NeighbourAtoms& nb = around[static_cast<std::size_t>(n)];
      const Place& corner = delta_[nb.offset];
      const float bx = corner[0] - xs[k], by = corner[1] - ys[k], bz = corner[2] - zs[k];
      // A block of distances at once (the arrays run on past the last atom), then the
      // few within reach one by one.
      for (std::uint32_t first = nb.begin; first < nb.end; first += kBlock) {
        std::uint32_t near = withinReach(xs + first, ys + first, zs + first, bx, by, bz, reach);
        if (nb.end - first < kBlock) near &= (1u << (nb.end - first)) - 1;
        for (; near != 0; near &= near - 1) {
          const std::uint32_t q = first + static_cast<std::uint32_t>(std::countr_zero(near));
          const float dx = bx + xs[q], dy = by + ys[q], dz = bz + zs[q];
          const float roughly = dx * dx + dy * dy + dz * dz;
          const std::uint8_t sq = species[q];
          if (!(roughly <= loose[sq]) || roughly <= closeOut || q == k) continue;
          double squared = roughly;
          bool exact = false;
          if (roughly > tight[sq] || roughly <= closeIn) {
            if (!placed) pa = wrappedPosition(a), placed = true;
            squared = exactSquared(pa, order_[q], nb.cells);
            if (!(squared <= cut[sq]) || !(squared > kMinBondDistance * kMinBondDistance)) continue;
            exact = true;
          }
          Image image = nb.cells;
          if (anyWrap_ && !imageOf(nb.cells, wrapAt(q), wa, image)) continue;
          take(static_cast<std::int32_t>(order_[q]), image, nb.cells, exact, squared,
               static_cast<std::uint16_t>((static_cast<std::uint32_t>(n) << kPlaceBits) |
                                          ((q - nb.begin) & kPlaceMask)));
        }
      }
    }
  }

  /// True when a partner's code tells it: stretches of fewer atoms than the code holds,
  /// and the image of the stretch's cells (not the nearest of several).
  bool compact() const { return !smallAxes_ && 3 * std::uint64_t{largestBin_} <= kPlaceMask; }

  /// The partner of the atom at k with the code forEachPartner gave (compact() only).
  void decode(std::uint16_t code, std::uint32_t k, const Neighbours& around, std::int32_t& j, Image& image) const {
    const NeighbourAtoms& nb = around[code >> kPlaceBits];
    const std::uint32_t q = nb.begin + (code & kPlaceMask);
    j = static_cast<std::int32_t>(order_[q]);
    image = nb.cells;
    if (anyWrap_) imageOf(nb.cells, wrapAt(q), wrapAt(k), image);
  }

  /// Frees the places and species once only codes are decoded.
  void releasePlaces() {
    freeRoom(relX_);
    freeRoom(relY_);
    freeRoom(relZ_);
    freeRoom(speciesInBin_);
  }

  /// The exact squared distance of atoms a and j across cells, as the search measures it.
  double exactSquared(std::int32_t a, const Partner& p) const {
    return exactSquared(wrappedPosition(a), p.atom, p.cells);
  }

 private:
  void setBasis(const Cell* cell) {
    basis_ = {Vec{1, 0, 0}, Vec{0, 1, 0}, Vec{0, 0, 1}};
    inverse_ = basis_;
    width_ = {1, 1, 1};
    if (!cell || !(cell->periodic[0] || cell->periodic[1] || cell->periodic[2])) return;
    const Vec &a = cell->a, &b = cell->b, &c = cell->c;
    const Vec bc = cross(b, c), ca = cross(c, a), ab = cross(a, b);
    const double volume = dot(a, bc);
    if (!(std::fabs(volume) > 0.0) || !std::isfinite(volume)) return;
    basis_ = {a, b, c};
    // Rows of the inverse of [a b c]: the reciprocal vectors.
    for (std::size_t e = 0; e < 3; ++e) {
      inverse_[0][e] = bc[e] / volume;
      inverse_[1][e] = ca[e] / volume;
      inverse_[2][e] = ab[e] / volume;
    }
    width_ = {std::fabs(volume) / std::sqrt(dot(bc, bc)), std::fabs(volume) / std::sqrt(dot(ca, ca)),
              std::fabs(volume) / std::sqrt(dot(ab, ab))};
    origin_ = cell->origin;
    periodic_ = cell->periodic;
    anyPeriodic_ = true;
  }

  Vec fractional(std::int64_t i) const {
    const Vec p{atoms_.x[i] - origin_[0], atoms_.y[i] - origin_[1], atoms_.z[i] - origin_[2]};
    return {dot(inverse_[0], p), dot(inverse_[1], p), dot(inverse_[2], p)};
  }

  bool bondable(std::int64_t i) const {
    const int sp = atoms_.species[i];
    if (sp < 0 || sp >= cutoffs_.species || sp > 255) return false;
    return std::isfinite(atoms_.x[i]) && std::isfinite(atoms_.y[i]) && std::isfinite(atoms_.z[i]);
  }

  // Atoms [first, end) of part of parts.
  std::int64_t firstAtom(int part, int parts) const { return atoms_.count * part / parts; }

  void sortIntoBins(double reach, int parts) {
    const auto partCount = static_cast<std::size_t>(parts);
    // The extent of the bondable atoms along each edge.
    std::vector<Vec> lows(partCount, Vec{HUGE_VAL, HUGE_VAL, HUGE_VAL});
    std::vector<Vec> highs(partCount, Vec{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL});
    // Along repeating edges the bins span the cell, whatever the atoms' extent.
    const bool allPeriodic = periodic_[0] && periodic_[1] && periodic_[2];
    if (!allPeriodic)
      runInParts(parts, [&](int part) {
        Vec lo = lows[static_cast<std::size_t>(part)], hi = highs[static_cast<std::size_t>(part)];
        for (std::int64_t i = firstAtom(part, parts); i < firstAtom(part + 1, parts); ++i) {
          if (!bondable(i)) continue;
          const Vec f = fractional(i);
          for (std::size_t e = 0; e < 3; ++e) {
            lo[e] = std::min(lo[e], f[e]);
            hi[e] = std::max(hi[e], f[e]);
          }
        }
        lows[static_cast<std::size_t>(part)] = lo;
        highs[static_cast<std::size_t>(part)] = hi;
      });
    Vec lo = lows[0], hi = highs[0];
    for (std::size_t k = 1; k < partCount; ++k)
      for (std::size_t e = 0; e < 3; ++e) {
        lo[e] = std::min(lo[e], lows[k][e]);
        hi[e] = std::max(hi[e], highs[k][e]);
      }
    sizeBins(lo, hi, reach);

    // Each atom's bin, then the atoms in bin order (in their own order within a bin).
    const auto n = static_cast<std::size_t>(atoms_.count);
    LargeVector<std::uint32_t> binOf;
    resizeLarge(binOf, n);
    std::vector<char> wrapped(partCount, 0);
    // With each atom's bin, its place from its row's corner, here where the atoms are
    // read in their order rather than in bin order, far apart.
    resizeLarge(placed_, n);
    // The rows' corners, worked out once each where the rows are far fewer than the atoms.
    std::vector<Vec> corners;
    const std::int64_t rowCount = std::int64_t{bins_[1]} * bins_[2];
    if (!smallAxes_ && rowCount <= std::min<std::int64_t>(atoms_.count / 4, kMostCorners))
      for (int z = 0; z < bins_[2]; ++z)
        for (int y = 0; y < bins_[1]; ++y) corners.push_back(cornerOf({0, y, z}));
    std::vector<double> largest(partCount, 0.0), farthest(partCount, 0.0);
    runInParts(parts, [&](int part) {
      bool any = false;
      double big = 0.0, far = 0.0;
      for (std::int64_t i = firstAtom(part, parts); i < firstAtom(part + 1, parts); ++i) {
        std::array<int, 3> row{}, wrap{};
        const std::uint32_t b = binIndex(i, any, row, wrap);
        binOf[static_cast<std::size_t>(i)] = b;
        if (b == kNoBin) continue;
        Placed& at = placed_[static_cast<std::size_t>(i)];
        at.species = static_cast<std::uint8_t>(atoms_.species[i]);
        if (smallAxes_) continue;
        row[0] = 0;
        const Vec corner =
            corners.empty() ? cornerOf(row) : corners[static_cast<std::size_t>(row[1] + bins_[1] * row[2])];
        const Vec p = movedBy(i, wrap);
        const Vec d{p[0] - corner[0], p[1] - corner[1], p[2] - corner[2]};
        at.rel = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
        for (std::size_t e = 0; e < 3; ++e) {
          big = std::max(big, std::fabs(d[e]));
          far = std::max(far, std::fabs(p[e]));
        }
      }
      wrapped[static_cast<std::size_t>(part)] = any;
      largest[static_cast<std::size_t>(part)] = big;
      farthest[static_cast<std::size_t>(part)] = far;
    });
    anyWrap_ = std::find(wrapped.begin(), wrapped.end(), 1) != wrapped.end();
    largest_ = *std::max_element(largest.begin(), largest.end());
    farthest_ = *std::max_element(farthest.begin(), farthest.end());
    countingSort(binOf, parts);
  }

  // The binned atoms in bin order, each bin's in their own order. Each part takes a
  // stretch of bins and reads every atom's bin, so the order is the same in any parts.
  void countingSort(const LargeVector<std::uint32_t>& binOf, int parts) {
    const auto partCount = static_cast<std::size_t>(parts);
    auto binsFrom = [&](int part) {
      return static_cast<std::uint32_t>(std::uint64_t{binCount_} * static_cast<std::uint64_t>(part) /
                                        static_cast<std::uint64_t>(parts));
    };
    assignLarge(binStart_, static_cast<std::size_t>(binCount_) + 1, 0u);
    std::vector<std::uint32_t> atomsOfPart(partCount, 0), largest(partCount, 0);
    // Each bin's atoms, then (within the part) where it starts.
    runInParts(parts, [&](int part) {
      const std::uint32_t first = binsFrom(part), span = binsFrom(part + 1) - first;
      std::uint32_t* const count = binStart_.data() + 1;
      for (const std::uint32_t b : binOf)
        if (b - first < span) ++count[b];
      std::uint32_t sum = 0, most = 0;
      for (std::uint32_t b = first; b < first + span; ++b) {
        most = std::max(most, count[b]);
        sum += count[b];
        count[b] = sum;
      }
      atomsOfPart[static_cast<std::size_t>(part)] = sum;
      largest[static_cast<std::size_t>(part)] = most;
    });
    largestBin_ = *std::max_element(largest.begin(), largest.end());
    std::vector<std::uint32_t> before(partCount + 1, 0);
    for (std::size_t k = 0; k < partCount; ++k) before[k + 1] = before[k] + atomsOfPart[k];
    resizeLarge(order_, before[partCount]);
    runInParts(parts, [&](int part) {
      const std::uint32_t first = binsFrom(part), span = binsFrom(part + 1) - first;
      const std::uint32_t offset = before[static_cast<std::size_t>(part)];
      std::uint32_t* const start = binStart_.data();
      for (std::uint32_t b = first; b < first + span; ++b) start[b + 1] += offset;
      // The next free place of each bin, from its start (the first bin's is the end of
      // the bins before, which the part before writes).
      std::vector<std::uint32_t> next(span);
      if (span > 0) {
        next[0] = offset;
        std::copy(start + first + 1, start + first + span, next.begin() + 1);
      }
      for (std::size_t i = 0; i < binOf.size(); ++i) {
        const std::uint32_t b = binOf[i];
        if (b - first < span) order_[next[b - first]++] = static_cast<std::uint32_t>(i);
      }
    });
  }

  void sizeBins(const Vec& lo, const Vec& hi, double reach) {
    // Bins of at least the reach across; no more bins than atoms (plus a few).
    const double maxBins = static_cast<double>(atoms_.count) + 64.0;
    std::array<double, 3> want{};
    for (std::size_t e = 0; e < 3; ++e) {
      const double span = periodic_[e] ? 1.0 : (hi[e] > lo[e] ? hi[e] - lo[e] : 0.0);
      want[e] = std::max(1.0, std::floor(span * width_[e] / reach));
      if (!std::isfinite(want[e])) want[e] = 1.0;
      lo_[e] = periodic_[e] ? 0.0 : (lo[e] <= hi[e] ? lo[e] : 0.0);
      span_[e] = span > 0.0 ? span : 1.0;
    }
    const double total = want[0] * want[1] * want[2];
    if (total > maxBins) {
      const double scale = std::cbrt(maxBins / total);
      for (double& w : want) w = std::max(1.0, std::floor(w * scale));
    }
    for (std::size_t e = 0; e < 3; ++e) {
      bins_[e] = static_cast<int>(std::min(want[e], 1'000'000.0));
      if (periodic_[e] && bins_[e] < 3) {
        bins_[e] = 1;
        smallAxes_ = true;
        small_[e] = true;
      }
    }
    binCount_ = static_cast<std::uint32_t>(std::int64_t{bins_[0]} * bins_[1] * bins_[2]);
  }

  // The bin of atom i (kNoBin: it gets no bonds); sets wrapped when it lies outside the
  // cell along a repeating edge.
  // index: the bin's place along each edge; wrap: as wrapOf(i).
  std::uint32_t binIndex(std::int64_t i, bool& wrapped, std::array<int, 3>& index, std::array<int, 3>& wrap) const {
    if (!bondable(i)) return kNoBin;
    const Vec f = fractional(i);
    wrap = {0, 0, 0};
    for (std::size_t e = 0; e < 3; ++e) {
      double g = f[e];
      if (periodic_[e]) {
        const double whole = std::floor(g);
        if (!(std::fabs(whole) <= kMaxWrap)) return kNoBin;
        wrapped = wrapped || whole != 0.0;
        wrap[e] = static_cast<int>(-whole);
        g -= whole;
      }
      const double place = std::floor((g - lo_[e]) / span_[e] * bins_[e]);
      index[e] = static_cast<int>(std::clamp(place, 0.0, static_cast<double>(bins_[e] - 1)));
    }
    return static_cast<std::uint32_t>(index[0] + bins_[0] * (index[1] + bins_[1] * index[2]));
  }

  void rowsAround(std::uint32_t bin, Rows& rows) const {
    const std::array<int, 3> at = placeOf(bin);
    // Along the second and third edges, the rows one bin either way: the place, the
    // cells crossed and the offset.
    struct Step {
      int place;
      std::int8_t cells;
      int offset;
    };
    std::array<std::array<Step, 3>, 3> steps{};
    std::array<int, 3> counts{};
    for (std::size_t e = 1; e < 3; ++e) {
      const int lo = periodic_[e] ? (bins_[e] == 1 ? 0 : -1) : (at[e] > 0 ? -1 : 0);
      const int hi = periodic_[e] ? (bins_[e] == 1 ? 0 : 1) : (at[e] + 1 < bins_[e] ? 1 : 0);
      for (int o = lo; o <= hi; ++o) {
        int place = at[e] + o;
        std::int8_t cells = 0;
        if (place < 0) {
          place += bins_[e];
          cells = -1;
        } else if (place >= bins_[e]) {
          place -= bins_[e];
          cells = 1;
        }
        steps[e][static_cast<std::size_t>(counts[e]++)] = {place, cells, o + 1};
      }
    }
    rows.count = 0;
    for (int z = 0; z < counts[2]; ++z)
      for (int y = 0; y < counts[1]; ++y) {
        const Step &sy = steps[1][static_cast<std::size_t>(y)], &sz = steps[2][static_cast<std::size_t>(z)];
        rows.row[static_cast<std::size_t>(rows.count++)] = {
            static_cast<std::uint32_t>(bins_[0] * (sy.place + bins_[1] * sz.place)), sy.cells, sz.cells,
            static_cast<std::uint8_t>(3 * sy.offset + 9 * sz.offset)};
      }
    rows.of = bin / static_cast<std::uint32_t>(bins_[0]);
  }

  std::array<int, 3> placeOf(std::uint32_t b) const {
    const auto columns = static_cast<std::uint32_t>(bins_[0]), rows = static_cast<std::uint32_t>(bins_[1]);
    return {static_cast<int>(b % columns), static_cast<int>(b / columns % rows),
            static_cast<int>(b / (columns * rows))};
  }

  // The margin that the floats' distances keep from the exact ones, and the cutoffs
  // widened and narrowed by it. largest: the largest coordinate of a place in its row;
  // farthest: of a position.
  void setMargins(double largest, double farthest) {
    // From a row's corner to that of the row at each offset along the second and third
    // edges, and across the cell along the first.
    double across = 0.0, repeat = 0.0;
    for (int oz = -1; oz <= 1; ++oz)
      for (int oy = -1; oy <= 1; ++oy)
        for (int cx = -1; cx <= 1; ++cx) {
          const std::array<double, 3> offset{double(cx), oy * (span_[1] / bins_[1]), oz * (span_[2] / bins_[2])};
          Vec d{};
          for (std::size_t e = 0; e < 3; ++e)
            for (std::size_t k = 0; k < 3; ++k) d[k] += offset[e] * basis_[e][k];
          Place& f = delta_[static_cast<std::size_t>((cx + 1) + 3 * (oy + 1) + 9 * (oz + 1))];
          for (std::size_t k = 0; k < 3; ++k) {
            f[k] = static_cast<float>(d[k]);
            across = std::max(across, std::fabs(d[k]));
          }
        }
    for (std::size_t e = 0; e < 3; ++e)
      for (std::size_t k = 0; k < 3; ++k) repeat += std::fabs(basis_[e][k]);
    // Floats hold a number to 2^-24 of it: each term of a distance brings at most that
    // of the largest, well inside 1e-6 of their sum; the corners in doubles, 1e-12.
    const double margin = 4e-6 * (2 * largest + across) + 1e-12 * (farthest + repeat) + 1e-9;
    const std::size_t pairs = cutoffs_.maxSquared.size();
    loose_.assign(pairs, -1.0f);
    tight_.assign(pairs, -1.0f);
    loosest_.assign(static_cast<std::size_t>(cutoffs_.species), -1.0f);
    for (std::size_t k = 0; k < pairs; ++k) {
      if (!(cutoffs_.maxSquared[k] > 0.0)) continue;
      const double cut = std::sqrt(cutoffs_.maxSquared[k]);
      loose_[k] = static_cast<float>((cut + margin) * (cut + margin));
      float& row = loosest_[k / static_cast<std::size_t>(cutoffs_.species)];
      row = std::max(row, loose_[k]);
      tight_[k] = cut > margin ? static_cast<float>((cut - margin) * (cut - margin)) : -1.0f;
    }
    const double close = kMinBondDistance;
    closeIn_ = static_cast<float>((close + margin) * (close + margin));
    closeOut_ = close > margin ? static_cast<float>((close - margin) * (close - margin)) : -1.0f;
  }

  // The whole cells that move an atom into the cell along its repeating edges, as the
  // binning found them.
  std::array<int, 3> wrapOf(std::int64_t i) const {
    if (!anyPeriodic_) return {0, 0, 0};
    const Vec f = fractional(i);
    std::array<int, 3> w{};
    for (std::size_t e = 0; e < 3; ++e)
      if (periodic_[e]) w[e] = static_cast<int>(-std::floor(f[e]));
    return w;
  }

  std::array<int, 3> wrapAt(std::uint32_t k) const {
    if (!anyWrap_) return {0, 0, 0};
    return {wraps_[k][0], wraps_[k][1], wraps_[k][2]};
  }

  // The bin's lowest corner.
  Vec cornerOf(const std::array<int, 3>& place) const {
    Vec p = origin_;
    for (std::size_t e = 0; e < 3; ++e) {
      const double f = lo_[e] + place[e] * span_[e] / bins_[e];
      for (std::size_t k = 0; k < 3; ++k) p[k] += f * basis_[e][k];
    }
    return p;
  }

  // The atom moved into the cell along its repeating edges.
  Vec wrappedPosition(std::int64_t i) const { return anyPeriodic_ ? movedBy(i, wrapOf(i)) : movedBy(i, {0, 0, 0}); }

  // Atom i moved by whole cells w.
  Vec movedBy(std::int64_t i, const std::array<int, 3>& w) const {
    Vec p{atoms_.x[i], atoms_.y[i], atoms_.z[i]};
    for (std::size_t e = 0; e < 3; ++e) {
      if (w[e] == 0) continue;
      for (std::size_t k = 0; k < 3; ++k) p[k] += w[e] * basis_[e][k];
    }
    return p;
  }

  Vec shiftOf(const Image& cells) const {
    Vec shift{0, 0, 0};
    for (std::size_t e = 0; e < 3; ++e)
      if (cells[e] != 0)
        for (std::size_t k = 0; k < 3; ++k) shift[k] += cells[e] * basis_[e][k];
    return shift;
  }

  double exactSquared(const Vec& pa, std::uint32_t j, const Image& cells) const {
    const Vec pj = wrappedPosition(j), shift = shiftOf(cells);
    const Vec d{pj[0] - pa[0] + shift[0], pj[1] - pa[1] + shift[1], pj[2] - pa[2] + shift[2]};
    return dot(d, d);
  }

  // The image of a partner across cells, in whole cells from a's own place; false when
  // it does not fit.
  static bool imageOf(const Image& cells, const std::array<int, 3>& wj, const std::array<int, 3>& wa, Image& image) {
    for (std::size_t e = 0; e < 3; ++e) {
      const int whole = cells[e] + wj[e] - wa[e];
      if (whole < -127 || whole > 127) return false;
      image[e] = static_cast<std::int8_t>(whole);
    }
    return true;
  }

  // Along edges of one bin every pair is measured exactly, at the nearest of the
  // images one cell either way.
  template <class Take>
  void forEachPartnerMeasured(std::uint32_t k, const Neighbours& around, int count, const Take& take) const {
    const std::uint32_t a = order_[k];
    const std::size_t row = static_cast<std::size_t>(speciesInBin_[k]) * static_cast<std::size_t>(cutoffs_.species);
    const double* cut = &cutoffs_.maxSquared[row];
    const Vec pa = wrappedPosition(a);
    const std::array<int, 3> wa = wrapAt(k);
    for (int n = 0; n < count; ++n) {
      const NeighbourAtoms& nb = around[static_cast<std::size_t>(n)];
      const Vec shift = shiftOf(nb.cells);
      for (std::uint32_t q = nb.begin; q < nb.end; ++q) {
        if (q == k || cut[speciesInBin_[q]] == 0.0) continue;
        const Vec pj = wrappedPosition(order_[q]);
        Vec d{pj[0] - pa[0] + shift[0], pj[1] - pa[1] + shift[1], pj[2] - pa[2] + shift[2]};
        Image cells = nb.cells;
        double squared = dot(d, d);
        nearestAlongSmallAxes(d, cells, squared);
        if (!(squared <= cut[speciesInBin_[q]]) || !(squared > kMinBondDistance * kMinBondDistance)) continue;
        Image image{};
        if (!imageOf(cells, wrapAt(q), wa, image)) continue;
        take(static_cast<std::int32_t>(order_[q]), image, cells, true, squared, std::uint16_t{0});
      }
    }
  }

  void nearestAlongSmallAxes(Vec& d, Image& cells, double& squared) const {
    const Vec start = d;
    const Image startCells = cells;
    const int ua = small_[0] ? 1 : 0, ub = small_[1] ? 1 : 0, uc = small_[2] ? 1 : 0;
    for (int u = -ua; u <= ua; ++u)
      for (int v = -ub; v <= ub; ++v)
        for (int w = -uc; w <= uc; ++w) {
          if (u == 0 && v == 0 && w == 0) continue;
          Vec t = start;
          for (std::size_t k = 0; k < 3; ++k) t[k] += u * basis_[0][k] + v * basis_[1][k] + w * basis_[2][k];
          const double length = dot(t, t);
          if (length < squared) {
            squared = length;
            d = t;
            cells = {static_cast<std::int8_t>(startCells[0] + u), static_cast<std::int8_t>(startCells[1] + v),
                     static_cast<std::int8_t>(startCells[2] + w)};
          }
        }
  }

  const BondAtoms& atoms_;
  const BondCutoffs& cutoffs_;
  std::array<Vec, 3> basis_{}, inverse_{};  // edges a, b, c; rows of their inverse
  Vec width_{}, origin_{}, lo_{}, span_{};
  std::array<bool, 3> periodic_{false, false, false};
  std::array<bool, 3> small_{false, false, false};
  bool smallAxes_ = false;
  bool anyPeriodic_ = false;
  bool anyWrap_ = false;  // some atom lies outside the cell along a repeating edge
  std::array<int, 3> bins_{1, 1, 1};
  std::uint32_t binCount_ = 1;
  std::uint32_t largestBin_ = 0;  // the atoms of the fullest bin
  LargeVector<std::uint32_t> binStart_, order_;
  // In bin order: each atom's place from its row's corner, its species and its wraps
  // (kept only when some atom lies outside the cell).
  LargeVector<float> relX_, relY_, relZ_;
  LargeVector<std::uint8_t> speciesInBin_;
  LargeVector<std::array<std::int16_t, 3>> wraps_;
  // Each binned atom's place from its row's corner and its species, in the atoms' order
  // (until placed in bin order); the largest coordinate of a place and of a position.
  struct Placed {
    Place rel;
    std::uint8_t species;
  };
  LargeVector<Placed> placed_;
  double largest_ = 0.0, farthest_ = 0.0;
  std::array<Place, 27> delta_{};           // from a row's corner to the row at each offset
  std::vector<float> loose_, tight_;        // cutoffs widened and narrowed by the floats' margin, squared
  std::vector<float> loosest_;              // per species, the widest of its row of loose_
  float closeIn_ = 0.0f, closeOut_ = 0.0f;  // the shortest bond, likewise
};

// Every partner of the atom at k, into partners.
void allPartners(const AtomGrid& grid, std::uint32_t k, const Neighbours& around, int count,
                 std::vector<Partner>& partners) {
  partners.clear();
  grid.forEachPartner(
      k, around, count,
      [&](std::int32_t j, const Image& image, const Image& cells, bool exact, double squared, std::uint16_t code) {
        partners.push_back({j, image, cells, exact, code, squared});
      });
}

// Leaves atom a's nearest kMaxBondsPerAtom partners when it has more (then true), by
// the exact distances.
bool capToNearest(const AtomGrid& grid, std::int32_t a, std::vector<Partner>& partners) {
  if (partners.size() <= static_cast<std::size_t>(kMaxBondsPerAtom)) return false;
  for (Partner& p : partners)
    if (!p.exact) {
      p.squared = grid.exactSquared(a, p);
      p.exact = true;
    }
  std::partial_sort(partners.begin(), partners.begin() + kMaxBondsPerAtom, partners.end(), nearerFirst);
  partners.resize(kMaxBondsPerAtom);
  return true;
}

std::array<std::int8_t, 3> negated(const std::array<std::int8_t, 3>& image) {
  return {static_cast<std::int8_t>(-image[0]), static_cast<std::int8_t>(-image[1]),
          static_cast<std::int8_t>(-image[2])};
}

// A partner and image as one number that orders as (partner, image) does: each image
// component moved from a signed to an unsigned byte.
std::uint64_t sortKey(std::int32_t b, const Image& image) {
  auto byte = [](std::int8_t v) { return std::uint64_t{static_cast<std::uint8_t>(v) ^ 0x80u}; };
  return (std::uint64_t{static_cast<std::uint32_t>(b)} << 24) | (byte(image[0]) << 16) | (byte(image[1]) << 8) |
         byte(image[2]);
}
// Writes the bond of a and a key at to, in two stores of whole words (a bond put
// together byte by byte and copied would be read back before its bytes are stored).
void writeBond(Bond* to, std::int32_t a, std::uint64_t key) {
  const auto b = static_cast<std::int32_t>(key >> 24);
  const auto low = static_cast<std::uint32_t>(key) ^ 0x808080u;  // images as signed bytes
  if constexpr (std::endian::native == std::endian::little && sizeof(Bond) == 12 && offsetof(Bond, image) == 8) {
    const std::uint64_t ab = std::uint64_t{static_cast<std::uint32_t>(a)} | std::uint64_t{static_cast<std::uint32_t>(b)}
                                                                                << 32;
    const std::uint32_t image = (low >> 16 & 0xFFu) | (low & 0xFF00u) | (low & 0xFFu) << 16;
    std::memcpy(reinterpret_cast<unsigned char*>(to), &ab, sizeof ab);
    std::memcpy(reinterpret_cast<unsigned char*>(to) + 8, &image, sizeof image);
  } else {
    to->a = a;
    to->b = b;
    to->image = {static_cast<std::int8_t>(low >> 16 & 0xFFu), static_cast<std::int8_t>(low >> 8 & 0xFFu),
                 static_cast<std::int8_t>(low & 0xFFu)};
  }
}

// Calls visit(k, around, count) for each binned atom of part's bins, in bin order.
template <class Visit>
void forEachAtomOfPart(const AtomGrid& grid, int part, int parts, const Visit& visit) {
  Neighbours around{};
  AtomGrid::Rows rows;
  for (std::uint32_t b = grid.firstBin(part, parts); b < grid.firstBin(part + 1, parts); ++b) {
    if (grid.binBegin(b) == grid.binEnd(b)) continue;
    const int count = grid.neighbours(b, rows, around);
    for (std::uint32_t k = grid.binBegin(b); k < grid.binEnd(b); ++k) visit(k, around, count);
  }
}

}  // namespace

BondCutoffs bondCutoffsFor(const std::vector<std::string>& names, const std::vector<BondLength>& lengths) {
  BondCutoffs cutoffs;
  cutoffs.species = static_cast<int>(names.size());
  cutoffs.maxSquared.assign(names.size() * names.size(), 0.0);
  std::vector<const Element*> elements;
  for (const std::string& name : names) elements.push_back(elementForName(name));
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = 0; j < names.size(); ++j) {
      double longest = 0.0;
      if (elements[i] && elements[j])
        longest = elements[i]->covalentRadius + elements[j]->covalentRadius + kBondTolerance;
      // The last length given for a pair wins.
      for (const BondLength& set : lengths)
        if ((set.first == names[i] && set.second == names[j]) || (set.first == names[j] && set.second == names[i]))
          longest = set.length;
      cutoffs.maxSquared[i * names.size() + j] = longest > 0.0 && std::isfinite(longest) ? longest * longest : 0.0;
    }
  return cutoffs;
}

BondSearch findBonds(const BondAtoms& atoms, const Cell* cell, const BondCutoffs& cutoffs, int parts) {
  BondSearch search;
  double longest2 = 0.0;
  for (double c : cutoffs.maxSquared) longest2 = std::max(longest2, c);
  if (atoms.count < 2 || !(longest2 > 0.0)) return search;
  const std::int64_t n = atoms.count;
  if (parts <= 0) parts = partsFor(static_cast<std::size_t>(n), kAtomsPerPart, kMaxParts);
  AtomGrid grid(atoms, cell, cutoffs, std::sqrt(longest2), parts);
  if (grid.crowded(pairCheckLimit(n))) {
    search.crowded = true;
    return search;
  }
  grid.place(parts);

  // First the bonds each atom starts (to a later atom), to place every atom's bonds in
  // one list of the final size, each part taking the atoms of a stretch of bins; and
  // with them, unless the codes cannot tell them, where the partners were found. Then
  // the bonds themselves, each atom's at its place, from those codes or found again.
  const bool compact = grid.compact();
  LargeVector<std::uint8_t> started(static_cast<std::size_t>(n), 0);
  std::vector<LargeVector<std::uint16_t>> codes(static_cast<std::size_t>(parts));
  // The partners each capped atom kept, to drop the bonds that only the other atom kept.
  std::vector<std::vector<std::pair<std::int64_t, std::vector<Partner>>>> cappedKept(static_cast<std::size_t>(parts));
  runInParts(parts, [&](int part) {
    std::vector<Partner> partners;
    LargeVector<std::uint16_t>& found = codes[static_cast<std::size_t>(part)];
    // Room for the codes of a close packing; room never written takes no memory.
    if (compact)
      reserveLarge(found, std::size_t{kCodesPerAtom} * (grid.binBegin(grid.firstBin(part + 1, parts)) -
                                                        grid.binBegin(grid.firstBin(part, parts))));
    forEachAtomOfPart(grid, part, parts, [&](std::uint32_t k, const Neighbours& around, int count) {
      const std::int32_t a = grid.atomAt(k);
      const std::size_t mark = found.size();
      int total = 0, later = 0;
      grid.forEachPartner(k, around, count,
                          [&](std::int32_t j, const Image&, const Image&, bool, double, std::uint16_t code) {
                            ++total;
                            if (j <= a) return;
                            ++later;
                            if (compact) found.push_back(code);
                          });
      const bool capped = total > kMaxBondsPerAtom;
      if (capped) {
        // Only an atom with too many partners needs them listed.
        found.resize(mark);
        allPartners(grid, k, around, count, partners);
        capToNearest(grid, a, partners);
        std::sort(partners.begin(), partners.end(), byAtomThenImage);
        later = 0;
        for (const Partner& p : partners)
          if (p.atom > a) {
            ++later;
            if (compact) found.push_back(p.code);
          }
        cappedKept[static_cast<std::size_t>(part)].emplace_back(a, partners);
      }
      started[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(later | (capped ? kCappedFlag : 0));
    });
  });
  if (compact) grid.releasePlaces();
  // Where each block's bonds start; an atom's start adds those of the atoms before it in
  // its block.
  const std::size_t blocks = (static_cast<std::size_t>(n) >> kBlockShift) + 1;
  std::vector<std::size_t> blockStart(blocks + 1, 0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    blockStart[(i >> kBlockShift) + 1] += started[i] & kCountMask;
  for (std::size_t b = 0; b < blocks; ++b) blockStart[b + 1] += blockStart[b];
  auto startOf = [&](std::size_t a) {
    std::size_t at = blockStart[a >> kBlockShift];
    for (std::size_t i = a & ~((std::size_t{1} << kBlockShift) - 1); i < a; ++i) at += started[i] & kCountMask;
    return at;
  };

  std::vector<Bond>& bonds = search.list.bonds;
  resizeLarge(bonds, blockStart[blocks]);
  runInParts(parts, [&](int part) {
    std::vector<Partner> partners;
    const std::uint16_t* code = codes[static_cast<std::size_t>(part)].data();
    forEachAtomOfPart(grid, part, parts, [&](std::uint32_t k, const Neighbours& around, int count) {
      const std::int32_t a = grid.atomAt(k);
      const std::uint8_t mark = started[static_cast<std::size_t>(a)];
      const int later = mark & kCountMask;
      if (later == 0) return;
      Bond* const out = bonds.data() + startOf(static_cast<std::size_t>(a));
      if (compact) {
        // Sorted as single numbers, partner then image, by insertion (a few of them).
        std::array<std::uint64_t, kMaxBondsPerAtom> keys;
        for (int i = 0; i < later; ++i) {
          std::int32_t b = 0;
          Image image{};
          grid.decode(*code++, k, around, b, image);
          const std::uint64_t key = sortKey(b, image);
          int at = i;
          for (; at > 0 && keys[static_cast<std::size_t>(at - 1)] > key; --at)
            keys[static_cast<std::size_t>(at)] = keys[static_cast<std::size_t>(at - 1)];
          keys[static_cast<std::size_t>(at)] = key;
        }
        for (int i = 0; i < later; ++i) writeBond(out + i, a, keys[static_cast<std::size_t>(i)]);
        return;
      }
      if (mark & kCappedFlag) {
        allPartners(grid, k, around, count, partners);
        capToNearest(grid, a, partners);
      } else {
        // The bonds it starts, to later atoms.
        partners.clear();
        grid.forEachPartner(
            k, around, count,
            [&](std::int32_t j, const Image& image, const Image& cells, bool exact, double squared, std::uint16_t c) {
              if (j > a) partners.push_back({j, image, cells, exact, c, squared});
            });
      }
      std::sort(partners.begin(), partners.end(), byAtomThenImage);
      Bond* at = out;
      for (const Partner& p : partners)
        if (p.atom > a) *at++ = Bond{a, p.atom, p.image};
    });
  });

  std::unordered_map<std::int64_t, std::vector<Partner>> keptBy;
  for (auto& kept : cappedKept)
    for (auto& [atom, partners] : kept) keptBy.emplace(atom, std::move(partners));
  search.list.cappedAtoms = static_cast<int>(keptBy.size());
  if (!keptBy.empty()) {
    auto keptByB = [&](const Bond& bond) {
      const auto found = keptBy.find(bond.b);
      if (found == keptBy.end()) return true;
      const Partner wanted{bond.a, negated(bond.image), {}, true, 0, 0.0};
      return std::binary_search(found->second.begin(), found->second.end(), wanted, byAtomThenImage);
    };
    bonds.erase(std::remove_if(bonds.begin(), bonds.end(), [&](const Bond& bond) { return !keptByB(bond); }),
                bonds.end());
  }
  return search;
}

Messages bondSearchNotices(const BondSearch& search) {
  Messages messages;
  if (search.crowded)
    messages.push_back(
        {MessageKind::Ownerless, "Notice !", "Bonds were not searched: too many atoms lie close together."});
  if (search.list.cappedAtoms > 0)
    messages.push_back({MessageKind::Ownerless, "Notice !",
                        std::to_string(search.list.cappedAtoms) +
                            (search.list.cappedAtoms == 1 ? " atom has" : " atoms have") + " more than " +
                            std::to_string(kMaxBondsPerAtom) +
                            " partners within bonding distance; only the nearest are bonded."});
  return messages;
}
