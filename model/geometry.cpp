#include "model/geometry.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/parallel_parts.h"
#include "model/scene_state.h"

namespace {

// Atoms 0..lastAtom that every per-atom array holds (a question: nothing is resized).
int atomCount(const SceneState& s) {
  std::size_t held = std::min({s.atomX.size(), s.atomY.size(), s.atomZ.size(), s.atomDepth.size()});
  held = std::min<std::size_t>(held, kSceneAtomLimit);
  return std::clamp(s.lastAtom + 1, 0, static_cast<int>(held));
}

// Sort key: ascending key = descending depth. -0 and +0 share a key (they compare
// equal); every NaN gets the largest key, so NaN depths come last in index order.
std::uint64_t farFirstKey(double depth) {
  if (std::isnan(depth)) return UINT64_MAX;
  const auto bits = std::bit_cast<std::uint64_t>(depth + 0.0);
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  const std::uint64_t ascending = (bits & kSign) ? ~bits : (bits | kSign);
  return ~ascending;
}

using Item = DepthSortScratch::Item;

constexpr std::size_t kDigits = 1 << 16;
// Depths and sorts of fewer atoms per part are not worth a thread.
constexpr std::size_t kAtomsPerPart = 1 << 16;
constexpr int kMaxParts = 8;
// Scenes of more atoms give their sort's scratch space back after each sort.
constexpr int kKeptSortScratch = 4'000'000;

// Part k of parts of n items: [partStart(k), partStart(k + 1)).
std::size_t partStart(std::size_t n, int parts, int k) {
  return n * static_cast<std::size_t>(k) / static_cast<std::size_t>(parts);
}

// One stable pass of the LSD radix sort on the 16-bit digit at digitShift, from items
// into temp, the parts scattering their own ranges at once: part k puts its items of a
// digit after those of the parts before it, so the result is that of a single pass.
// counts holds kDigits per part; false when every item has the same digit (nothing moved).
bool radixPass(const std::vector<Item>& items, std::vector<Item>& temp, int digitShift, int parts,
               std::uint32_t* counts) {
  const std::size_t n = items.size();
  const auto digit = [digitShift](const Item& item) { return (item.prefix >> digitShift) & 0xFFFF; };
  runInParts(parts, [&](int k) {
    std::uint32_t* count = counts + static_cast<std::size_t>(k) * kDigits;
    std::fill(count, count + kDigits, 0u);
    const std::size_t end = partStart(n, parts, k + 1);
    for (std::size_t i = partStart(n, parts, k); i < end; ++i) ++count[digit(items[i])];
  });
  std::uint64_t first = 0;
  for (int k = 0; k < parts; ++k) first += counts[static_cast<std::size_t>(k) * kDigits + digit(items[0])];
  if (first == n) return false;
  std::uint32_t sum = 0;
  for (std::size_t d = 0; d < kDigits; ++d)
    for (int k = 0; k < parts; ++k) {
      std::uint32_t& count = counts[static_cast<std::size_t>(k) * kDigits + d];
      const std::uint32_t here = count;
      count = sum;
      sum += here;
    }
  runInParts(parts, [&](int k) {
    std::uint32_t* next = counts + static_cast<std::size_t>(k) * kDigits;
    const std::size_t end = partStart(n, parts, k + 1);
    for (std::size_t i = partStart(n, parts, k); i < end; ++i) temp[next[digit(items[i])]++] = items[i];
  });
  return true;
}

// Orders each run of equal prefixes among items [first, last) (runs lie wholly inside)
// by the full key, stably.
void sortRunsByFullKey(const double* depth, std::vector<Item>& items, std::size_t first, std::size_t last) {
  const auto fullKey = [depth](const Item& item) { return farFirstKey(depth[item.index]); };
  for (std::size_t begin = first; begin < last;) {
    std::size_t end = begin + 1;
    while (end < last && items[end].prefix == items[begin].prefix) ++end;
    if (end - begin > 16) {
      std::sort(items.begin() + std::ptrdiff_t(begin), items.begin() + std::ptrdiff_t(end),
                [&](const Item& a, const Item& b) {
                  const std::uint64_t ka = fullKey(a), kb = fullKey(b);
                  return ka != kb ? ka < kb : a.index < b.index;
                });
    } else {
      for (std::size_t p = begin + 1; p < end; ++p) {
        const Item item = items[p];
        const std::uint64_t key = fullKey(item);
        std::size_t q = p;
        while (q > begin && fullKey(items[q - 1]) > key) {
          items[q] = items[q - 1];
          --q;
        }
        items[q] = item;
      }
    }
    begin = end;
  }
}

// Stable sort of atoms 0..n-1 by farFirstKey(depth) into order: an LSD radix sort (two
// 16-bit passes) on the leading 32 bits that vary among the keys, then the few runs that
// share those bits are sorted by the full key. Every step runs in parts at once and
// gives what one part gives.
void sortIndexesByDepth(const double* depth, int n, int* order, DepthSortScratch& scratch, int parts) {
  // Small scenes: a comparison sort by the same key costs less than clearing the
  // radix counts.
  constexpr int kSmallScene = 2048;
  if (n <= kSmallScene) {
    for (int i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order, order + n, [depth](int a, int b) { return farFirstKey(depth[a]) < farFirstKey(depth[b]); });
    return;
  }
  const auto size = static_cast<std::size_t>(n);
  if (parts <= 0) parts = partsFor(size, kAtomsPerPart, kMaxParts);
  const auto partCount = static_cast<std::size_t>(parts);
  std::vector<Item>& items = scratch.items;
  std::vector<Item>& temp = scratch.temp;
  items.resize(size);
  temp.resize(size);
  std::vector<std::uint64_t> partLo(partCount, UINT64_MAX), partHi(partCount, 0);
  runInParts(parts, [&](int k) {
    std::uint64_t lo = UINT64_MAX, hi = 0;
    const std::size_t end = partStart(size, parts, k + 1);
    for (std::size_t i = partStart(size, parts, k); i < end; ++i) {
      const std::uint64_t key = farFirstKey(depth[i]);
      lo = std::min(lo, key);
      hi = std::max(hi, key);
    }
    partLo[static_cast<std::size_t>(k)] = lo;
    partHi[static_cast<std::size_t>(k)] = hi;
  });
  const std::uint64_t lo = *std::min_element(partLo.begin(), partLo.end());
  const std::uint64_t hi = *std::max_element(partHi.begin(), partHi.end());
  if (lo == hi) {  // all depths equal: index order
    for (int i = 0; i < n; ++i) order[i] = i;
    return;
  }
  // (key - lo) >> shift keeps the order of the keys (not strictly) and fits 32 bits.
  const int rangeBits = 64 - std::countl_zero(hi - lo);
  const int shift = std::max(rangeBits - 32, 0);
  runInParts(parts, [&](int k) {
    const std::size_t end = partStart(size, parts, k + 1);
    for (std::size_t i = partStart(size, parts, k); i < end; ++i)
      items[i] = {static_cast<std::uint32_t>((farFirstKey(depth[i]) - lo) >> shift), static_cast<int>(i)};
  });
  scratch.counts.resize(partCount * kDigits);
  for (int digitShift : {0, 16})
    if (radixPass(items, temp, digitShift, parts, scratch.counts.data())) items.swap(temp);
  // Runs of equal prefix stand in index order; each part orders the runs that start in
  // its range by the full key.
  std::vector<std::size_t> cut(partCount + 1, size);
  cut[0] = 0;
  for (int k = 1; k < parts; ++k) {
    std::size_t c = std::max(partStart(size, parts, k), cut[static_cast<std::size_t>(k) - 1]);
    while (c < size && items[c].prefix == items[c - 1].prefix) ++c;
    cut[static_cast<std::size_t>(k)] = c;
  }
  runInParts(parts, [&](int k) {
    const std::size_t first = cut[static_cast<std::size_t>(k)], last = cut[static_cast<std::size_t>(k) + 1];
    sortRunsByFullKey(depth, items, first, last);
    for (std::size_t i = first; i < last; ++i) order[i] = items[i].index;
  });
}

}  // namespace

void rotationFor(int topOrientation, int phi, int theta, double r[3][3]) {
  const double a = phi * DEG2RAD;
  const double b = theta * DEG2RAD;
  const double sp = std::sin(a), cp = std::cos(a);
  const double st = std::sin(b), ct = std::cos(b);
  auto set = [&r](int row, double x, double y, double z) {
    r[row][0] = x;
    r[row][1] = y;
    r[row][2] = z;
  };
  switch (topOrientation) {
    case 3:
      set(0, -st, ct, 0.0);
      set(1, -cp * ct, -cp * st, sp);
      set(2, sp * ct, sp * st, cp);
      break;
    case 1:
      set(0, 0.0, -st, ct);
      set(1, sp, -cp * ct, -cp * st);
      set(2, cp, sp * ct, sp * st);
      break;
    case 2:
      set(0, ct, 0.0, -st);
      set(1, -cp * st, sp, -cp * ct);
      set(2, sp * st, cp, sp * ct);
      break;
    case -3:
      set(0, -ct, st, 0.0);
      set(1, cp * st, cp * ct, -sp);
      set(2, -sp * st, -sp * ct, -cp);
      break;
    case -1:
      set(0, 0.0, -ct, st);
      set(1, -sp, cp * st, cp * ct);
      set(2, -cp, -sp * st, -sp * ct);
      break;
    case -2:
      set(0, st, 0.0, -ct);
      set(1, cp * ct, -sp, cp * st);
      set(2, -sp * ct, -cp, -sp * st);
      break;
    default: break;  // no orientation selected: the previous rotation stays
  }
}

void eyeDistances(const double* x, const double* y, const double* z, int n, const double centre[3], double eyeDistance,
                  const double rot[3][3], double* depth, int parts) {
  const double ex = centre[0] + eyeDistance * rot[2][0];
  const double ey = centre[1] + eyeDistance * rot[2][1];
  const double ez = centre[2] + eyeDistance * rot[2][2];
  const auto size = static_cast<std::size_t>(std::max(n, 0));
  if (parts <= 0) parts = partsFor(size, kAtomsPerPart, kMaxParts);
  runInParts(parts, [&](int k) {
    const std::size_t end = partStart(size, parts, k + 1);
    for (std::size_t i = partStart(size, parts, k); i < end; ++i) {
      const double dx = ex - x[i];
      const double dy = ey - y[i];
      const double dz = ez - z[i];
      depth[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  });
}

void depthOrder(const double* depth, int n, int* order, DepthSortScratch& scratch, int parts) {
  if (n <= 0) return;
  if (n == 1) {
    order[0] = 0;
    return;
  }
  sortIndexesByDepth(depth, n, order, scratch, parts);
}

void computeRotation(SceneState& s) { rotationFor(s.topOrientation, s.phi, s.theta, s.rot); }

void computeDepths(SceneState& s) {
  const int n = atomCount(s);
  if (n == 0) return;
  const double centre[3] = {s.centerX, s.centerY, s.centerZ};
  eyeDistances(s.atomX.data(), s.atomY.data(), s.atomZ.data(), n, centre, s.eyeDistance, s.rot, s.atomDepth.data());
}

void sortByDepth(SceneState& s) {
  const int n = std::min(atomCount(s), static_cast<int>(s.drawOrder.size()));
  if (s.drawOrder.empty()) return;
  s.drawOrder[0] = 0;
  if (n <= 1) return;
  depthOrder(s.atomDepth.data(), n, s.drawOrder.data(), s.sortScratch);
  // The scratch of a very large scene is not kept: it would hold 16 bytes an atom.
  if (n > kKeptSortScratch) s.sortScratch = DepthSortScratch{};
}

void updateGeometry(SceneState& s) {
  ensureAtomSlots(s, s.lastAtom + 1);
  computeRotation(s);
  computeDepths(s);
  sortByDepth(s);
}

// The process-wide scene belongs to the window's thread.
void computeRotation() {
  assert(onSceneThread());
  computeRotation(scene());
}
void computeDepths() {
  assert(onSceneThread());
  computeDepths(scene());
}
void sortByDepth() {
  assert(onSceneThread());
  sortByDepth(scene());
}

namespace {
bool geometryHold = false;
bool heldUpdate = false;  // an update came while held
}  // namespace

void updateGeometry() {
  assert(onSceneThread());
  if (geometryHold) {
    computeRotation(scene());
    heldUpdate = true;
    return;
  }
  heldUpdate = false;
  updateGeometry(scene());
}

void holdGeometry() {
  assert(onSceneThread());
  geometryHold = true;
}

bool geometryHeld() { return geometryHold; }

bool releaseGeometry() {
  assert(onSceneThread());
  geometryHold = false;
  if (!std::exchange(heldUpdate, false)) return false;
  updateGeometry(scene());
  return true;
}

void endGeometryHold() {
  assert(onSceneThread());
  geometryHold = false;
}

bool geometryPending() { return heldUpdate; }

bool takePendingGeometry(std::vector<double>& depth, std::vector<int>& order) {
  assert(onSceneThread());
  if (geometryHold || !heldUpdate) return false;
  SceneState& s = scene();
  s.atomDepth.swap(depth);
  s.drawOrder.swap(order);
  heldUpdate = false;
  return true;
}
