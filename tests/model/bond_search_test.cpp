// Bonds from covalent radii: molecules, periodic crystals against a brute-force search
// over nearest images, the per-atom cap, crowded atoms and labels that are not elements.

#include "model/bond_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/periodic.h"

namespace {

// Atoms as parallel arrays, one entry per atom, with species holding an index into names. names
// grows in order of first use, so the atom numbers that bonds refer to are simply the order of the
// add calls.
struct Atoms {
  std::vector<double> x, y, z;
  std::vector<int> species;
  std::vector<std::string> names;

  // Looks the label up by a linear search and appends it when it is new. Adding O, H, H leaves
  // names as {O, H} and species as {0, 1, 1}.
  void add(const std::string& name, double ax, double ay, double az) {
    auto at = std::find(names.begin(), names.end(), name);
    // insert returns an iterator into the vector as it is after any reallocation, so the
    // subtraction from names.begin() on the next line stays valid.
    if (at == names.end()) at = names.insert(names.end(), name);
    species.push_back(static_cast<int>(at - names.begin()));
    x.push_back(ax);
    y.push_back(ay);
    z.push_back(az);
  }
  // The view borrows the vectors' storage without copying it. A later add may reallocate and leave
  // the pointers dangling, so take a new view after changing the atoms.
  BondAtoms view() const { return {x.data(), y.data(), z.data(), species.data(), static_cast<std::int64_t>(x.size())}; }
  // Runs the search on a view and a cutoff table that are both built anew on each call, so atoms
  // may be added or moved between calls. The table is made from names, whose order is what the
  // species indices refer to. A null cell means that nothing repeats.
  BondSearch bonds(const Cell* cell = nullptr, const std::vector<BondLength>& lengths = {}, int parts = 0) const {
    return findBonds(view(), cell, bondCutoffsFor(names, lengths), parts);
  }
};

// Bonds per atom.
std::vector<int> degrees(const BondList& list, std::size_t atoms) {
  // Each bond counts at both of its ends, so the entries add up to twice the number of bonds:
  // water gives {2, 1, 1} from two bonds.
  std::vector<int> count(atoms, 0);
  for (const Bond& b : list.bonds) {
    ++count[static_cast<std::size_t>(b.a)];
    ++count[static_cast<std::size_t>(b.b)];
  }
  return count;
}

Atoms water() {
  Atoms w;
  // Half the H-O-H angle in radians, hence 360 and not 180. The hydrogens mirror each other across
  // the y axis at 52.25 degrees, which puts them 2 * 0.9572 * sin(52.25) = 1.51 apart.
  const double angle = 104.5 * M_PI / 360.0;
  w.add("O", 0, 0, 0);
  w.add("H", 0.9572 * std::sin(angle), 0.9572 * std::cos(angle), 0);
  w.add("H", -0.9572 * std::sin(angle), 0.9572 * std::cos(angle), 0);
  return w;
}

Atoms benzene() {
  Atoms m;
  // In a regular hexagon the side equals the radius, so ring neighbours are 1.39 apart and the
  // next carbons 1.39 * sqrt(3) = 2.41, beyond the C-C limit of 1.97.
  for (int k = 0; k < 6; ++k) {
    const double t = k * M_PI / 3.0;
    m.add("C", 1.39 * std::cos(t), 1.39 * std::sin(t), 0);
  }
  // Hydrogen k lies on the same ray as carbon k, 2.48 - 1.39 = 1.09 further out. It is added as
  // atom k + 6, which is why the expected list pairs 0 with 6, 1 with 7 and so on.
  for (int k = 0; k < 6; ++k) {
    const double t = k * M_PI / 3.0;
    m.add("H", 2.48 * std::cos(t), 2.48 * std::sin(t), 0);
  }
  return m;
}

// The lists are compared whole, so order counts as well as content: the lower atom number comes
// first in a bond, and bonds run by first atom and then by second. The bond that closes the
// benzene ring is therefore {0, 5} and sits among the bonds of atom 0. An empty image means that
// both atoms are in the same cell.
TEST(BondSearch, MoleculesBondAsChemistsDrawThem) {
  const struct {
    const char* name;
    Atoms atoms;
    std::vector<Bond> bonds;
  } cases[] = {
      {"water: O-H twice, no H-H", water(), {{0, 1, {}}, {0, 2, {}}}},
      {"benzene: the ring and one H on each C",
       benzene(),
       {{0, 1, {}},
        {0, 5, {}},
        {0, 6, {}},
        {1, 2, {}},
        {1, 7, {}},
        {2, 3, {}},
        {2, 8, {}},
        {3, 4, {}},
        {3, 9, {}},
        {4, 5, {}},
        {4, 10, {}},
        {5, 11, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BondSearch found = c.atoms.bonds();
    EXPECT_EQ(found.list.bonds, c.bonds);
    EXPECT_EQ(found.list.cappedAtoms, 0);
    EXPECT_FALSE(found.crowded);
  }
}

// A length given for a pair works whichever label is named first: {"2", "1", 1.5} bonds types 1
// and 2 at 1.4. It is the limit itself, with no tolerance added: C-C at 1.5 stays unbonded under a
// length of 1.2, though 1.2 + 0.45 would reach 1.65.
TEST(BondSearch, RuleEdgesAndLabels) {
  // C-C bonds up to 0.76 + 0.76 + 0.45 = 1.97 and beyond 0.4.
  const struct {
    const char* name;
    std::string first, second;
    double distance;
    std::vector<BondLength> lengths;
    bool bonded;
  } cases[] = {
      {"C-C at 1.96", "C", "C", 1.96, {}, true},
      {"C-C at 1.98", "C", "C", 1.98, {}, false},
      {"C-C at 0.39: one atom read twice", "C", "C", 0.39, {}, false},
      {"LAMMPS types: no elements", "1", "2", 1.0, {}, false},
      {"types with a length", "1", "2", 1.4, {{"2", "1", 1.5}}, true},
      {"types beyond their length", "1", "2", 1.6, {{"1", "2", 1.5}}, false},
      {"a length for another pair", "1", "1", 1.0, {{"1", "2", 1.5}}, false},
      {"a length replaces the rule", "C", "C", 1.5, {{"C", "C", 1.2}}, false},
      {"a label and an element", "X9", "C", 1.0, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Atoms atoms;
    atoms.add(c.first, 0, 0, 0);
    // The first atom is at zero and the second on the x axis, so their separation is exactly the
    // distance in the table.
    atoms.add(c.second, c.distance, 0, 0);
    EXPECT_EQ(atoms.bonds(nullptr, c.lengths).list.bonds.size(), c.bonded ? 1u : 0u);
  }
}

// Diamond silicon: the conventional cell (8 atoms) and, as a triclinic cell, the
// primitive one (2 atoms), repeated n times along each edge.
Atoms silicon(bool primitive, int n, Cell& cell) {
  const double a = 5.431;
  Atoms atoms;
  // The second atom sits a quarter of the way along the cube's diagonal, so bonded atoms are 5.431
  // * sqrt(3) / 4 = 2.35 apart. The next shell, at 5.431 / sqrt(2) = 3.84, is well beyond the
  // limit of 2.67.
  const double basis[2][3] = {{0, 0, 0}, {0.25, 0.25, 0.25}};
  if (primitive) {
    // Only the three edges are set here and in the other branch; origin and periodic stay as the
    // caller's cell has them.
    cell.a = {0, a / 2 * n, a / 2 * n};
    cell.b = {a / 2 * n, 0, a / 2 * n};
    cell.c = {a / 2 * n, a / 2 * n, 0};
    // Atom positions are i, j and k steps along the edges divided by n. Edge a has no x part and
    // the other two have a / 2 each, so x takes (j + k) / 2, and y and z follow in the same way.
    // This gives 2 * n^3 atoms.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k)
          for (const auto& s : basis)
            atoms.add("Si", a * (s[0] + (j + k) / 2.0), a * (s[1] + (i + k) / 2.0), a * (s[2] + (i + j) / 2.0));
  } else {
    cell.a = {a * n, 0, 0};
    cell.b = {0, a * n, 0};
    cell.c = {0, 0, a * n};
    const double fcc[4][3] = {{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}};
    // Four lattice points with two atoms each give 8 * n^3 atoms, 216 for n = 3.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k)
          for (const auto& f : fcc)
            for (const auto& s : basis)
              atoms.add("Si", a * (i + f[0] + s[0]), a * (j + f[1] + s[1]), a * (k + f[2] + s[2]));
  }
  return atoms;
}

// Every pair within the rule at its nearest image, with that image in whole cells.
std::vector<Bond> bruteForce(const Atoms& atoms, const Cell& cell, double longest) {
  std::vector<Bond> bonds;
  const std::size_t n = atoms.x.size();
  // Taking j above i yields each pair once, ordered by first and then second atom, the order the
  // search's list is compared in. A pair gives at most one bond here, so the cell must be large
  // enough that no pair bonds through two images. The primitive cell taken once would break this:
  // its two atoms share four bonds.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const Vector3 d0 = {atoms.x[j] - atoms.x[i], atoms.y[j] - atoms.y[i], atoms.z[j] - atoms.z[i]};
      const Vector3 d = minimumImage(cell, d0);
      const double length = std::hypot(d[0], d[1], d[2]);
      // The lower bound is exclusive and the upper one inclusive. Written as a negated test, it
      // also skips a length that is NaN, for which both comparisons are false.
      if (!(length > kMinBondDistance && length <= longest)) continue;
      // d - d0 = u a + v b + w c: solve by the rows of the inverse (Cramer's rule).
      const Vector3 t = {d[0] - d0[0], d[1] - d0[1], d[2] - d0[2]};
      // Determinant of the matrix with columns p, q and r. Putting t in place of one edge and
      // dividing by the full determinant gives the number of cells along that edge.
      auto det = [](const Vector3& p, const Vector3& q, const Vector3& r) {
        return p[0] * (q[1] * r[2] - q[2] * r[1]) - q[0] * (p[1] * r[2] - p[2] * r[1]) +
               r[0] * (p[1] * q[2] - p[2] * q[1]);
      };
      // The volume carries a sign. A left-handed cell makes it negative, but the numerators change
      // sign too, so the quotients are unaffected.
      const double v = det(cell.a, cell.b, cell.c);
      Bond bond{static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), {}};
      // The quotients are whole numbers apart from rounding error, so lround recovers them; a
      // plain cast could turn 0.9999 into 0. The image moves the second atom: at x = 0.25 and 8.75
      // in a cell of 10, d0 is 8.5, d is -1.5, t is -10 and the image is -1.
      bond.image = {static_cast<std::int8_t>(std::lround(det(t, cell.b, cell.c) / v)),
                    static_cast<std::int8_t>(std::lround(det(cell.a, t, cell.c) / v)),
                    static_cast<std::int8_t>(std::lround(det(cell.a, cell.b, t) / v))};
      bonds.push_back(bond);
    }
  return bonds;
}

TEST(BondSearch, SiliconAcrossTheCellMatchesBruteForce) {
  const struct {
    const char* name;
    bool primitive;
    int repeat;
    bool moveOut;  // some atoms written one or two cells away, as unwrapped files do
  } cases[] = {
      {"conventional cell, two bins an edge", false, 1, false},
      {"conventional 3x3x3, bins across the boundary", false, 3, false},
      {"conventional 3x3x3, atoms outside the cell", false, 3, true},
      {"primitive 2x2x2, triclinic, one bin an edge", true, 2, false},
      {"primitive 4x4x4, triclinic, bins across the boundary", true, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cell cell;
    Atoms atoms = silicon(c.primitive, c.repeat, cell);
    if (c.moveOut)
      for (std::size_t i = 0; i < atoms.x.size(); i += 3) {
        // Moves are whole cells, so distances between nearest images stay as they were while the
        // expected image numbers change. Atom 0 moves by -2 along a and 1 along c, atom 3 by 1
        // along a, and atom 6 by -2 along a alone.
        const double u = i % 2 ? 1.0 : -2.0, w = i % 4 == 0 ? 1.0 : 0.0;
        atoms.x[i] += u * cell.a[0] + w * cell.c[0];
        atoms.y[i] += u * cell.a[1] + w * cell.c[1];
        atoms.z[i] += u * cell.a[2] + w * cell.c[2];
      }
    const BondSearch found = atoms.bonds(&cell);
    const std::vector<Bond> expected = bruteForce(atoms, cell, 1.11 + 1.11 + kBondTolerance);
    EXPECT_EQ(found.list.bonds, expected);
    // Each bond is shared by two atoms, so four per atom make 4 / 2 = 2 bonds for every atom, 432
    // for 216 atoms. This checks the brute-force search as well, which could otherwise share an
    // error with the search under test.
    EXPECT_EQ(found.list.bonds.size(), atoms.x.size() * 2) << "four bonds an atom";
    // Makes sure that the case exercises the boundary at all: at least one bond must reach into a
    // neighbouring cell.
    const bool crossesBoundary = std::any_of(found.list.bonds.begin(), found.list.bonds.end(),
                                             [](const Bond& b) { return b.image != std::array<std::int8_t, 3>{}; });
    EXPECT_TRUE(crossesBoundary);
  }
}

TEST(BondSearch, OpenEdgesAndOddPositions) {
  // Along an edge that does not repeat, atoms at its two ends are not neighbours.
  Atoms atoms;
  atoms.add("C", 1, 1, 0.5);
  atoms.add("C", 1, 1, 9.5);
  // Atoms without a finite position must neither bond nor disturb the others. They keep their
  // numbers, so the pair added after them is 4 and 5.
  atoms.add("C", 1, 1, NAN);
  atoms.add("C", INFINITY, 1, 1);
  atoms.add("C", 0.5, 1, 5);
  atoms.add("C", 9.5, 1, 5);
  Cell cell{{10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {}, {true, true, false}};
  EXPECT_EQ(atoms.bonds(&cell).list.bonds, (std::vector<Bond>{{4, 5, {-1, 0, 0}}}));
  // With z repeating as well, atom 1 at 9.5 moves down one cell to -0.5, which is 1.0 from atom 0
  // at 0.5; hence the image of -1 along c.
  cell.periodic = {true, true, true};
  EXPECT_EQ(atoms.bonds(&cell).list.bonds, (std::vector<Bond>{{0, 1, {0, 0, -1}}, {4, 5, {-1, 0, 0}}}));
  EXPECT_TRUE(atoms.bonds(nullptr).list.bonds.empty());
}

// FCC copper in a periodic cube of n^3 cells.
Atoms copper(int n, Cell& cell) {
  // Each atom has 12 neighbours at 3.615 / sqrt(2) = 2.56, and the next shell is at 3.615.
  const double a = 3.615;
  cell = Cell{{a * n, 0, 0}, {0, a * n, 0}, {0, 0, a * n}, {}, {true, true, true}};
  Atoms atoms;
  const double fcc[4][3] = {{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k)
        for (const auto& f : fcc) atoms.add("Cu", a * (i + f[0]), a * (j + f[1]), a * (k + f[2]));
  return atoms;
}

TEST(BondSearch, PartsGiveTheSerialResult) {
  Cell cell;
  Atoms atoms = copper(26, cell);  // 70304 atoms
  std::mt19937 random(3);
  // Shuffling vectors of equal length from the same generator state makes the same swaps, so
  // reseeding before each one keeps every atom's three coordinates together. The species need no
  // shuffle because all the atoms are copper.
  std::shuffle(atoms.x.begin(), atoms.x.end(), random);  // the same order for x, y and z
  random.seed(3);
  std::shuffle(atoms.y.begin(), atoms.y.end(), random);
  random.seed(3);
  std::shuffle(atoms.z.begin(), atoms.z.end(), random);
  const BondSearch serial = atoms.bonds(&cell, {}, 1);
  for (int parts : {2, 3, 8}) {
    SCOPED_TRACE(parts);
    EXPECT_EQ(atoms.bonds(&cell, {}, parts).list.bonds, serial.list.bonds);
  }
  // A fixed order by atoms and then image is what lets lists from different numbers of parts be
  // compared directly.
  EXPECT_TRUE(std::is_sorted(serial.list.bonds.begin(), serial.list.bonds.end(), [](const Bond& p, const Bond& q) {
    return std::tie(p.a, p.b, p.image) < std::tie(q.a, q.b, q.image);
  }));
  const std::vector<int> count = degrees(serial.list, atoms.x.size());
  EXPECT_TRUE(std::all_of(count.begin(), count.end(), [](int k) { return k == 12; }));
}

TEST(BondSearch, CrowdedAtomsGiveANoticeNotAFlood) {
  // Every atom at one point: nothing is searched, and the user is told.
  Atoms point;
  for (int i = 0; i < 20000; ++i) point.add("C", 1, 2, 3);
  const BondSearch crowded = point.bonds();
  EXPECT_TRUE(crowded.crowded);
  EXPECT_TRUE(crowded.list.bonds.empty());
  ASSERT_EQ(bondSearchNotices(crowded).size(), 1u);
  EXPECT_EQ(bondSearchNotices(crowded)[0].text, "Bonds were not searched: too many atoms lie close together.");

  // A heap of 60 atoms within a cube of 1.1 A: each keeps its nearest partners, and a
  // bond stays only when both atoms keep it.
  Atoms heap;
  // The cube's diagonal is 1.1 * sqrt(3) = 1.91, below the C-C limit of 1.97, so every pair
  // further apart than the minimum distance is a candidate. An atom can have up to 59 of them. The
  // checks ask for bounds and agreement and not for particular bonds, because the distribution's
  // values may differ between standard libraries.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> place(0.0, 1.1);
  for (int i = 0; i < 60; ++i) heap.add("C", place(random), place(random), place(random));
  const BondSearch capped = heap.bonds();
  EXPECT_GT(capped.list.cappedAtoms, 0);
  const std::vector<int> count = degrees(capped.list, heap.x.size());
  EXPECT_LE(*std::max_element(count.begin(), count.end()), kMaxBondsPerAtom);
  // An empty list would pass the upper bound too, so some bonds must survive the cap.
  EXPECT_GT(*std::max_element(count.begin(), count.end()), 0);
  // The choice of which partners to keep must not depend on how the work is divided.
  EXPECT_EQ(capped.list.bonds, heap.bonds(nullptr, {}, 3).list.bonds);
  const Messages notices = bondSearchNotices(capped);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text,
            std::to_string(capped.list.cappedAtoms) +
                " atoms have more than 16 partners within bonding distance; only the nearest are bonded.");
}

}  // namespace

namespace {

TEST(BondSearch, RandomPeriodicBoxMatchesBruteForceInAnyParts) {
  // Carbon thrown at random into a skewed periodic cell, every seventh atom written a
  // cell or two away, and a label that never bonds among them.
  Cell cell{{31, 0, 0}, {6, 29, 0}, {-4, 3, 27}, {2, -1, 5}, {true, true, true}};
  Atoms atoms;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 2500; ++i) {
    double u = unit(random), v = unit(random), w = unit(random);
    if (i % 7 == 0) u += i % 2 ? 1.0 : -2.0, w += 1.0;
    const std::string name = i % 10 == 3 ? "X9" : "C";
    // Positions are built from cell fractions plus an origin that is not zero, so the search has
    // to allow for the origin when it places atoms in the cell. The brute-force search works on
    // differences alone, where the origin cancels.
    atoms.add(name, cell.origin[0] + u * cell.a[0] + v * cell.b[0] + w * cell.c[0],
              cell.origin[1] + u * cell.a[1] + v * cell.b[1] + w * cell.c[1],
              cell.origin[2] + u * cell.a[2] + v * cell.b[2] + w * cell.c[2]);
  }
  std::vector<Bond> expected = bruteForce(atoms, cell, 0.76 + 0.76 + kBondTolerance);
  // The brute-force search looks at distances and ignores labels, so pairs with X9 are removed
  // afterwards. erase_if keeps the order of the rest, which the comparison needs.
  std::erase_if(expected, [&](const Bond& b) {
    return atoms.names[static_cast<std::size_t>(atoms.species[static_cast<std::size_t>(b.a)])] == "X9" ||
           atoms.names[static_cast<std::size_t>(atoms.species[static_cast<std::size_t>(b.b)])] == "X9";
  });
  // Guards against a box so sparse that agreement would mean little: there must be more than one
  // bond per atom.
  ASSERT_GT(expected.size(), atoms.x.size());
  for (int parts : {1, 2, 3, 8}) {
    SCOPED_TRACE(parts);
    const BondSearch found = atoms.bonds(&cell, {}, parts);
    EXPECT_EQ(found.list.bonds, expected);
    // The brute-force search has no cap, so the lists can be compared only while no atom reaches
    // it.
    EXPECT_EQ(found.list.cappedAtoms, 0);
  }
}

TEST(BondSearch, DistancesAtTheCutoffAreMeasuredExactly) {
  // Pairs at exactly a set length bond, one step of a double beyond it does not, also
  // far from the origin and across the cell's faces; and the shortest bond likewise.
  const double beyond = std::nextafter(1.5, 2.0);
  const Cell cube{{10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {}, {true, true, true}};
  // The coordinates at the limit are sums of powers of two, such as 0.25, 8.75 and 1001.5, so they
  // and their differences are exact in a double: 8.75 - 0.25 - 10 is exactly -1.5. A value such as
  // 0.1 would bring in rounding of its own and blur the edge being tested.
  const struct {
    const char* name;
    double from, to;
    bool periodic;
    std::vector<Bond> bonds;
  } cases[] = {
      {"at the length", 0.0, 1.5, false, {{0, 1, {}}}},
      {"beyond it", 0.0, beyond, false, {}},
      {"at the length far away", 1000.0, 1001.5, false, {{0, 1, {}}}},
      {"across the face", 0.25, 8.75, true, {{0, 1, {-1, 0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Atoms atoms;
    atoms.add("1", c.from, 1, 1);
    atoms.add("2", c.to, 1, 1);
    EXPECT_EQ(atoms.bonds(c.periodic ? &cube : nullptr, {{"1", "2", 1.5}}).list.bonds, c.bonds);
  }
  // The shortest distance itself does not bond, while the next double above it does. With one atom
  // at zero, the separation is d without rounding.
  for (const double d : {kMinBondDistance, std::nextafter(kMinBondDistance, 1.0)}) {
    Atoms atoms;
    atoms.add("C", 0, 0, 0);
    atoms.add("C", d, 0, 0);
    EXPECT_EQ(atoms.bonds().list.bonds.size(), d > kMinBondDistance ? 1u : 0u) << d;
  }
}

}  // namespace
