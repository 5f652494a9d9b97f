// The nearest image of a separation in a periodic cell, against every image nearby.

#include "model/periodic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

double length(const Vector3& v) { return std::hypot(v[0], v[1], v[2]); }

// The shortest of d + u a + v b + w c over |u|, |v|, |w| <= reach along repeating edges.
double bruteForce(const Cell& c, const Vector3& d, int reach) {
  double best = HUGE_VAL;
  const int r[3] = {c.periodic[0] ? reach : 0, c.periodic[1] ? reach : 0, c.periodic[2] ? reach : 0};
  for (int u = -r[0]; u <= r[0]; ++u)
    for (int v = -r[1]; v <= r[1]; ++v)
      for (int w = -r[2]; w <= r[2]; ++w) {
        Vector3 image;
        for (int k = 0; k < 3; ++k) image[k] = d[k] + u * c.a[k] + v * c.b[k] + w * c.c[k];
        best = std::min(best, length(image));
      }
  return best;
}

TEST(Periodic, NearestImageMatchesEveryImageNearby) {
  const struct {
    const char* name;
    Cell cell;
  } cells[] = {
      {"cubic", {{10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {}, {true, true, true}}},
      {"orthorhombic, z open", {{8, 0, 0}, {0, 12, 0}, {0, 0, 5}, {1, 2, 3}, {true, true, false}}},
      {"triclinic", {{6, 0, 0}, {2.5, 5.5, 0}, {-1.8, 1.2, 7}, {}, {true, true, true}}},
      {"hexagonal", {{3, 0, 0}, {-1.5, 2.598076211353316, 0}, {0, 0, 5}, {}, {true, true, true}}},
      {"skewed monoclinic, b open", {{5, 0, 0}, {0, 9, 0}, {3.9, 0, 3}, {}, {true, false, true}}},
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const auto& [name, cell] : cells) {
    SCOPED_TRACE(name);
    for (int trial = 0; trial < 300; ++trial) {
      // Two atoms inside the cell, as a file places them.
      Vector3 p, q;
      const double f[6] = {unit(random), unit(random), unit(random), unit(random), unit(random), unit(random)};
      for (int k = 0; k < 3; ++k) {
        p[k] = cell.origin[k] + f[0] * cell.a[k] + f[1] * cell.b[k] + f[2] * cell.c[k];
        q[k] = cell.origin[k] + f[3] * cell.a[k] + f[4] * cell.b[k] + f[5] * cell.c[k];
      }
      const Vector3 d = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
      const double nearest = length(minimumImage(cell, d));
      // Never longer than the best of the 27 images around the atoms as placed, and as
      // short as the best over a wider range.
      EXPECT_LE(nearest, bruteForce(cell, d, 1) + 1e-12);
      EXPECT_NEAR(nearest, bruteForce(cell, d, 3), 1e-9);
    }
  }
}

TEST(Periodic, OpenEdgesAndFlatCellsLeaveTheSeparation) {
  Cell open{{10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {}, {false, false, false}};
  const Vector3 d = {9, -9, 9};
  EXPECT_EQ(minimumImage(open, d), d);
  EXPECT_FALSE(anyPeriodic(open));
  Cell flat{{10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {}, {true, true, true}};
  EXPECT_EQ(minimumImage(flat, d), d);
  Cell slab{{10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {}, {true, true, false}};
  EXPECT_EQ(minimumImage(slab, d), (Vector3{-1, 1, 9}));
}

TEST(Periodic, ShortestRepeat) {
  const Cell bcc{{-1.58, 1.58, 1.58}, {1.58, -1.58, 1.58}, {1.58, 1.58, -1.58}, {}, {true, true, true}};
  EXPECT_NEAR(shortestRepeat(bcc), 1.58 * std::sqrt(3.0), 1e-12);
  const Cell slab{{3, 0, 0}, {0, 4, 0}, {0, 0, 2}, {}, {true, true, false}};
  EXPECT_EQ(shortestRepeat(slab), 3.0);
  EXPECT_TRUE(std::isinf(shortestRepeat(Cell{{3, 0, 0}, {0, 4, 0}, {0, 0, 2}, {}, {false, false, false}})));
}

}  // namespace
