#include "model/geometry.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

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

// Stable sort of atoms 0..n-1 by farFirstKey(depth) into order: an LSD radix sort (two
// 16-bit passes) on the leading 32 bits that vary among the keys, then the few runs that
// share those bits are sorted by the full key.
void sortIndexesByDepth(const double* depth, int n, int* order, DepthSortScratch& scratch) {
  // Small scenes: a comparison sort by the same key costs less than clearing the
  // radix counts.
  constexpr int kSmallScene = 2048;
  if (n <= kSmallScene) {
    for (int i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order, order + n, [depth](int a, int b) { return farFirstKey(depth[a]) < farFirstKey(depth[b]); });
    return;
  }
  std::vector<Item>& items = scratch.items;
  std::vector<Item>& temp = scratch.temp;
  const auto size = static_cast<std::size_t>(n);
  items.resize(size);
  temp.resize(size);
  std::uint64_t lo = UINT64_MAX, hi = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t key = farFirstKey(depth[i]);
    lo = std::min(lo, key);
    hi = std::max(hi, key);
  }
  if (lo == hi) {  // all depths equal: index order
    for (int i = 0; i < n; ++i) order[i] = i;
    return;
  }
  // (key - lo) >> shift keeps the order of the keys (not strictly) and fits 32 bits.
  const int rangeBits = 64 - std::countl_zero(hi - lo);
  const int shift = std::max(rangeBits - 32, 0);
  constexpr std::size_t kDigits = 1 << 16;
  scratch.counts.assign(2 * kDigits, 0);
  std::uint32_t* const counts[2] = {scratch.counts.data(), scratch.counts.data() + kDigits};
  for (int i = 0; i < n; ++i) {
    const auto prefix = static_cast<std::uint32_t>((farFirstKey(depth[i]) - lo) >> shift);
    items[i] = {prefix, i};
    ++counts[0][prefix & 0xFFFF];
    ++counts[1][prefix >> 16];
  }
  for (int pass = 0; pass < 2; ++pass) {
    std::uint32_t* count = counts[pass];
    const int digitShift = 16 * pass;
    if (count[(items[0].prefix >> digitShift) & 0xFFFF] == static_cast<std::uint32_t>(n)) continue;
    std::uint32_t sum = 0;
    for (std::size_t d = 0; d < kDigits; ++d) {
      const std::uint32_t here = count[d];
      count[d] = sum;
      sum += here;
    }
    for (int i = 0; i < n; ++i) temp[count[(items[i].prefix >> digitShift) & 0xFFFF]++] = items[i];
    items.swap(temp);
  }
  // Runs of equal prefix stand in index order; order them by the full key, stably.
  for (int first = 0; first < n;) {
    int last = first + 1;
    while (last < n && items[last].prefix == items[first].prefix) ++last;
    if (last - first > 1) {
      const auto fullKey = [depth](const Item& item) { return farFirstKey(depth[item.index]); };
      if (last - first <= 16) {
        for (int p = first + 1; p < last; ++p) {
          const Item item = items[p];
          const std::uint64_t key = fullKey(item);
          int q = p;
          while (q > first && fullKey(items[q - 1]) > key) {
            items[q] = items[q - 1];
            --q;
          }
          items[q] = item;
        }
      } else {
        std::sort(items.begin() + first, items.begin() + last, [&](const Item& a, const Item& b) {
          const std::uint64_t ka = fullKey(a), kb = fullKey(b);
          return ka != kb ? ka < kb : a.index < b.index;
        });
      }
    }
    first = last;
  }
  for (int i = 0; i < n; ++i) order[i] = items[i].index;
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
                  const double rot[3][3], double* depth) {
  const double ex = centre[0] + eyeDistance * rot[2][0];
  const double ey = centre[1] + eyeDistance * rot[2][1];
  const double ez = centre[2] + eyeDistance * rot[2][2];
  for (int i = 0; i < n; ++i) {
    const double dx = ex - x[i];
    const double dy = ey - y[i];
    const double dz = ez - z[i];
    depth[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
}

void depthOrder(const double* depth, int n, int* order, DepthSortScratch& scratch) {
  if (n <= 0) return;
  if (n == 1) {
    order[0] = 0;
    return;
  }
  sortIndexesByDepth(depth, n, order, scratch);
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
void updateGeometry() {
  assert(onSceneThread());
  updateGeometry(scene());
}
