#include "model/geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/scene_state.h"

namespace {

// Number of atoms, with the per-atom arrays sized to hold them.
int atomCount() {
  SceneState& s = scene();
  const int count = std::clamp(s.lastAtom + 1, 0, kAtomCapacity);
  ensureAtomSlots(count);
  return count;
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

constexpr int kDigitBits = 11;
constexpr int kBuckets = 1 << kDigitBits;
constexpr int kPasses = (64 + kDigitBits - 1) / kDigitBits;

// Stable LSD radix sort of 0..n-1 by key into order. The buffers live on between
// calls: a drag recomputes the order for every step.
void radixSortIndexes(const std::vector<double>& depth, int n, int* order) {
  static std::vector<std::uint64_t> keys, keysTmp;
  static std::vector<int> index, indexTmp;
  const auto size = static_cast<std::size_t>(n);
  keys.resize(size);
  keysTmp.resize(size);
  index.resize(size);
  indexTmp.resize(size);

  static std::uint32_t counts[kPasses][kBuckets];
  std::memset(counts, 0, sizeof counts);
  for (int i = 0; i < n; ++i) {
    const std::uint64_t key = farFirstKey(depth[i]);
    keys[i] = key;
    index[i] = i;
    for (int p = 0; p < kPasses; ++p) ++counts[p][(key >> (p * kDigitBits)) & (kBuckets - 1)];
  }
  for (int p = 0; p < kPasses; ++p) {
    std::uint32_t* count = counts[p];
    const int shift = p * kDigitBits;
    // All keys share this digit: the pass would not move anything.
    if (count[(keys[0] >> shift) & (kBuckets - 1)] == static_cast<std::uint32_t>(n)) continue;
    std::uint32_t sum = 0;
    for (int b = 0; b < kBuckets; ++b) {
      const std::uint32_t c = count[b];
      count[b] = sum;
      sum += c;
    }
    for (int i = 0; i < n; ++i) {
      const std::uint64_t key = keys[i];
      const std::uint32_t to = count[(key >> shift) & (kBuckets - 1)]++;
      keysTmp[to] = key;
      indexTmp[to] = index[i];
    }
    keys.swap(keysTmp);
    index.swap(indexTmp);
  }
  std::copy(index.begin(), index.begin() + n, order);
}

}  // namespace

void computeRotation() {
  SceneState& s = scene();
  const double a = s.phi * DEG2RAD;
  const double b = s.theta * DEG2RAD;
  const double sp = std::sin(a), cp = std::cos(a);
  const double st = std::sin(b), ct = std::cos(b);
  double(&r)[3][3] = s.rot;
  auto set = [&r](int row, double x, double y, double z) {
    r[row][0] = x;
    r[row][1] = y;
    r[row][2] = z;
  };
  switch (s.topOrientation) {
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
    default:
      break;  // no orientation selected: the previous rotation stays
  }
}

void computeDepths() {
  SceneState& s = scene();
  const int n = atomCount();
  if (n == 0) return;
  const double ex = s.centerX + s.eyeDistance * s.rot[2][0];
  const double ey = s.centerY + s.eyeDistance * s.rot[2][1];
  const double ez = s.centerZ + s.eyeDistance * s.rot[2][2];
  const double* x = s.atomX.data();
  const double* y = s.atomY.data();
  const double* z = s.atomZ.data();
  double* depth = s.atomDepth.data();
  for (int i = 0; i < n; ++i) {
    const double dx = ex - x[i];
    const double dy = ey - y[i];
    const double dz = ez - z[i];
    depth[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
}

void sortByDepth() {
  SceneState& s = scene();
  const int n = atomCount();
  s.drawOrder[0] = 0;
  if (n <= 1) return;
  radixSortIndexes(s.atomDepth, n, s.drawOrder.data());
}

void updateGeometry() {
  computeRotation();
  computeDepths();
  sortByDepth();
}
