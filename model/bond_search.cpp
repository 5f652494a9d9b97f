#include "model/bond_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "model/elements.h"
#include "model/parallel_parts.h"

namespace {

using Vec = std::array<double, 3>;

// A search that would test more candidate pairs than this is not done: every atom
// counts against the atoms around it, so sensible atoms stay far below.
std::uint64_t pairCheckLimit(std::int64_t atoms) { return 400 * static_cast<std::uint64_t>(atoms) + 4'000'000; }

// Wraps of a periodic coordinate are kept in 16 bits; atoms further away get no bonds.
constexpr int kMaxWrap = 32767;
constexpr std::uint32_t kNoBin = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint8_t kCappedFlag = 0x80;

double dot(const Vec& p, const Vec& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }
Vec cross(const Vec& p, const Vec& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}

// A partner found for an atom: which atom, across which image, how far (squared).
struct Partner {
  std::int32_t atom;
  std::array<std::int8_t, 3> image;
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

// The atoms sorted into bins at least as wide as the longest bond, in the cell's
// fractional coordinates (Cartesian ones without a repeating cell). Along a repeating
// edge of fewer than three bins there is one bin, and each pair's nearest image along
// it is looked for among three.
class BinnedAtoms {
 public:
  BinnedAtoms(const BondAtoms& atoms, const Cell* cell, const BondCutoffs& cutoffs, double reach)
      : atoms_(atoms), cutoffs_(cutoffs) {
    setBasis(cell);
    sizeBins(reach);
    sortIntoBins();
  }

  /// Candidate pairs the search would test.
  std::uint64_t pairChecks() const {
    std::uint64_t total = 0;
    for (std::uint32_t bin = 0; bin < binCount_; ++bin) {
      const std::uint64_t here = binStart_[bin + 1] - binStart_[bin];
      if (here == 0) continue;
      std::uint64_t around = 0;
      forEachNeighbourBin(bin, [&](std::uint32_t other, const Vec&, const std::array<int, 3>&, const Vec&) {
        around += binStart_[other + 1] - binStart_[other];
      });
      total += here * around;
    }
    return total;
  }

  /// Every partner of atom a within its pair's cutoff (a itself excepted), into out.
  void partnersOf(std::int64_t a, std::vector<Partner>& out) const {
    out.clear();
    const std::uint32_t bin = binOf_[static_cast<std::size_t>(a)];
    if (bin == kNoBin) return;
    const Vec pa = wrappedPosition(a);
    const std::array<int, 3> wa = wrapOf(a);
    const int sa = atoms_.species[a];
    const double* cutRow = &cutoffs_.maxSquared[static_cast<std::size_t>(sa * cutoffs_.species)];
    const double* looseRow = &loose_[static_cast<std::size_t>(sa * cutoffs_.species)];
    forEachNeighbourBin(
        bin, [&](std::uint32_t other, const Vec& shift, const std::array<int, 3>& shiftCells, const Vec& corner) {
          // First from the positions in the bin, in floats, with a margin for their rounding;
          // then, for the few that pass, exactly.
          const Vec near{corner[0] + shift[0] - pa[0], corner[1] + shift[1] - pa[1], corner[2] + shift[2] - pa[2]};
          for (std::uint32_t k = binStart_[other]; k < binStart_[other + 1]; ++k) {
            const std::array<float, 3>& r = rel_[k];
            const double dx = near[0] + r[0], dy = near[1] + r[1], dz = near[2] + r[2];
            const double roughly = dx * dx + dy * dy + dz * dz;
            if (!smallAxes_ && !(roughly <= looseRow[speciesInBin_[k]])) continue;
            const std::uint32_t j = order_[k];
            if (j == a) continue;
            const double cut = cutRow[speciesInBin_[k]];
            if (cut == 0.0) continue;
            const Vec pj = wrappedPosition(j);
            Vec d{pj[0] - pa[0] + shift[0], pj[1] - pa[1] + shift[1], pj[2] - pa[2] + shift[2]};
            std::array<int, 3> cells = shiftCells;
            double squared = dot(d, d);
            if (smallAxes_) nearestAlongSmallAxes(d, cells, squared);
            if (!(squared <= cut) || !(squared > kMinBondDistance * kMinBondDistance)) continue;
            const std::array<int, 3> wj = wrapOf(j);
            std::array<std::int8_t, 3> image{};
            bool fits = true;
            for (std::size_t e = 0; e < 3; ++e) {
              const int whole = cells[e] + wj[e] - wa[e];
              fits = fits && whole >= -127 && whole <= 127;
              image[e] = static_cast<std::int8_t>(whole);
            }
            if (fits) out.push_back({static_cast<std::int32_t>(j), image, squared});
          }
        });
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

  void sizeBins(double reach) {
    const std::int64_t n = atoms_.count;
    Vec lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (std::int64_t i = 0; i < n; ++i) {
      if (!bondable(i)) continue;
      const Vec f = fractional(i);
      for (std::size_t e = 0; e < 3; ++e) {
        lo[e] = std::min(lo[e], f[e]);
        hi[e] = std::max(hi[e], f[e]);
      }
    }
    // Bins of at least the reach across; no more bins than atoms (plus a few).
    const double maxBins = static_cast<double>(n) + 64.0;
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

  void sortIntoBins() {
    const auto n = static_cast<std::size_t>(atoms_.count);
    binOf_.assign(n, kNoBin);
    anyPeriodic_ = periodic_[0] || periodic_[1] || periodic_[2];
    binStart_.assign(static_cast<std::size_t>(binCount_) + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const auto at = static_cast<std::int64_t>(i);
      if (!bondable(at)) continue;
      const Vec f = fractional(at);
      std::array<int, 3> index{};
      bool kept = true;
      for (std::size_t e = 0; e < 3; ++e) {
        double g = f[e];
        if (periodic_[e]) {
          const double whole = std::floor(g);
          if (!(std::fabs(whole) <= kMaxWrap)) {
            kept = false;
            break;
          }
          g -= whole;
        }
        const double place = std::floor((g - lo_[e]) / span_[e] * bins_[e]);
        index[e] = static_cast<int>(std::clamp(place, 0.0, static_cast<double>(bins_[e] - 1)));
      }
      if (!kept) continue;
      binOf_[i] = static_cast<std::uint32_t>(index[0] + bins_[0] * (index[1] + bins_[1] * index[2]));
      ++binStart_[binOf_[i] + 1];
    }
    for (std::uint32_t b = 0; b < binCount_; ++b) binStart_[b + 1] += binStart_[b];
    order_.resize(binStart_[binCount_]);
    std::vector<std::uint32_t> next(binStart_.begin(), binStart_.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
      if (binOf_[i] != kNoBin) order_[next[binOf_[i]]++] = static_cast<std::uint32_t>(i);
    next = {};
    // Each atom's place in its bin, from the bin's corner, and its species, in bin order.
    rel_.resize(order_.size());
    speciesInBin_.resize(order_.size());
    double largest = 0.0;
    for (std::uint32_t b = 0; b < binCount_; ++b) {
      if (binStart_[b] == binStart_[b + 1]) continue;
      const std::array<int, 3> place{
          static_cast<int>(b % static_cast<std::uint32_t>(bins_[0])),
          static_cast<int>(b / static_cast<std::uint32_t>(bins_[0]) % static_cast<std::uint32_t>(bins_[1])),
          static_cast<int>(b / static_cast<std::uint32_t>(bins_[0] * bins_[1]))};
      const Vec corner = cornerOf(place);
      for (std::uint32_t k = binStart_[b]; k < binStart_[b + 1]; ++k) {
        const Vec p = wrappedPosition(order_[k]);
        for (std::size_t e = 0; e < 3; ++e) {
          rel_[k][e] = static_cast<float>(p[e] - corner[e]);
          largest = std::max(largest, std::fabs(p[e] - corner[e]));
        }
        speciesInBin_[k] = static_cast<std::uint8_t>(atoms_.species[order_[k]]);
      }
    }
    // Floats hold a place to 2^-24 of it; the distance between two, and the corners'
    // rounding, stay well within this margin.
    const double margin = largest * 1e-6 + 1e-9;
    loose_.resize(cutoffs_.maxSquared.size());
    for (std::size_t k = 0; k < loose_.size(); ++k) {
      const double cut = std::sqrt(cutoffs_.maxSquared[k]);
      loose_[k] = cutoffs_.maxSquared[k] > 0.0 ? (cut + margin) * (cut + margin) : -1.0;
    }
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
  Vec wrappedPosition(std::int64_t i) const {
    Vec p{atoms_.x[i], atoms_.y[i], atoms_.z[i]};
    if (!anyPeriodic_) return p;
    const std::array<int, 3> w = wrapOf(i);
    for (std::size_t e = 0; e < 3; ++e) {
      if (w[e] == 0) continue;
      for (std::size_t k = 0; k < 3; ++k) p[k] += w[e] * basis_[e][k];
    }
    return p;
  }

  // Along edges of one bin, the nearest of the images one cell either way.
  void nearestAlongSmallAxes(Vec& d, std::array<int, 3>& cells, double& squared) const {
    const Vec start = d;
    const std::array<int, 3> startCells = cells;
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
            cells = {startCells[0] + u, startCells[1] + v, startCells[2] + w};
          }
        }
  }

  // Calls visit(bin, shift, shiftCells) for each distinct bin around bin (itself
  // included), with the cell translation that brings its atoms next to bin's.
  template <class Visit>
  void forEachNeighbourBin(std::uint32_t bin, const Visit& visit) const {
    const int bx = static_cast<int>(bin % static_cast<std::uint32_t>(bins_[0]));
    const int by =
        static_cast<int>((bin / static_cast<std::uint32_t>(bins_[0])) % static_cast<std::uint32_t>(bins_[1]));
    const int bz = static_cast<int>(bin / static_cast<std::uint32_t>(bins_[0] * bins_[1]));
    const std::array<int, 3> at{bx, by, bz};
    std::array<int, 3> lo{}, hi{};
    for (std::size_t e = 0; e < 3; ++e) {
      lo[e] = bins_[e] == 1 ? 0 : -1;
      hi[e] = bins_[e] == 1 ? 0 : 1;
      if (!periodic_[e]) {
        lo[e] = at[e] > 0 ? -1 : 0;
        hi[e] = at[e] + 1 < bins_[e] ? 1 : 0;
      }
    }
    for (int oz = lo[2]; oz <= hi[2]; ++oz)
      for (int oy = lo[1]; oy <= hi[1]; ++oy)
        for (int ox = lo[0]; ox <= hi[0]; ++ox) {
          const std::array<int, 3> offset{ox, oy, oz};
          std::array<int, 3> place{}, cells{};
          for (std::size_t e = 0; e < 3; ++e) {
            place[e] = at[e] + offset[e];
            if (place[e] < 0) {
              place[e] += bins_[e];
              cells[e] = -1;
            } else if (place[e] >= bins_[e]) {
              place[e] -= bins_[e];
              cells[e] = 1;
            }
          }
          Vec shift{0, 0, 0};
          for (std::size_t e = 0; e < 3; ++e)
            if (cells[e] != 0)
              for (std::size_t k = 0; k < 3; ++k) shift[k] += cells[e] * basis_[e][k];
          visit(static_cast<std::uint32_t>(place[0] + bins_[0] * (place[1] + bins_[1] * place[2])), shift, cells,
                cornerOf(place));
        }
  }

  const BondAtoms& atoms_;
  const BondCutoffs& cutoffs_;
  std::array<Vec, 3> basis_{}, inverse_{};  // edges a, b, c; rows of their inverse
  Vec width_{}, origin_{}, lo_{}, span_{};
  std::array<bool, 3> periodic_{false, false, false};
  std::array<bool, 3> small_{false, false, false};
  bool smallAxes_ = false;
  std::array<int, 3> bins_{1, 1, 1};
  std::uint32_t binCount_ = 1;
  bool anyPeriodic_ = false;
  std::vector<std::uint32_t> binOf_, binStart_, order_;
  std::vector<std::array<float, 3>> rel_;   // in bin order
  std::vector<std::uint8_t> speciesInBin_;  // in bin order
  std::vector<double> loose_;               // cutoffs with the margin of rel_, squared
};

// The partners atom a keeps, in (atom, image) order: all of them, or its nearest
// kMaxBondsPerAtom when it has more (then capped is set).
void keptPartners(const BinnedAtoms& binned, std::int64_t a, std::vector<Partner>& partners, bool& capped) {
  binned.partnersOf(a, partners);
  capped = partners.size() > static_cast<std::size_t>(kMaxBondsPerAtom);
  if (capped) {
    std::partial_sort(partners.begin(), partners.begin() + kMaxBondsPerAtom, partners.end(), nearerFirst);
    partners.resize(kMaxBondsPerAtom);
  }
  std::sort(partners.begin(), partners.end(), byAtomThenImage);
}

std::array<std::int8_t, 3> negated(const std::array<std::int8_t, 3>& image) {
  return {static_cast<std::int8_t>(-image[0]), static_cast<std::int8_t>(-image[1]),
          static_cast<std::int8_t>(-image[2])};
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
  const BinnedAtoms binned(atoms, cell, cutoffs, std::sqrt(longest2));
  if (binned.pairChecks() > pairCheckLimit(atoms.count)) {
    search.crowded = true;
    return search;
  }

  // First the bonds each atom starts (to a later atom), to place every atom's bonds in
  // one list of the final size; then the bonds themselves, each part of the atoms
  // writing its own stretch of it.
  const std::int64_t n = atoms.count;
  if (parts <= 0) parts = partsFor(static_cast<std::size_t>(n), 1 << 15, 8);
  auto first = [&](int part) { return n * part / parts; };
  std::vector<std::uint8_t> started(static_cast<std::size_t>(n), 0);
  std::vector<std::size_t> partTotal(static_cast<std::size_t>(parts) + 1, 0);
  runInParts(parts, [&](int part) {
    std::vector<Partner> partners;
    std::size_t total = 0;
    for (std::int64_t a = first(part); a < first(part + 1); ++a) {
      bool capped = false;
      keptPartners(binned, a, partners, capped);
      const auto later = static_cast<std::size_t>(
          partners.end() - std::upper_bound(partners.begin(), partners.end(), a,
                                            [](std::int64_t v, const Partner& p) { return v < p.atom; }));
      started[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(later | (capped ? kCappedFlag : 0));
      total += later;
    }
    partTotal[static_cast<std::size_t>(part) + 1] = total;
  });
  for (int part = 0; part < parts; ++part)
    partTotal[static_cast<std::size_t>(part) + 1] += partTotal[static_cast<std::size_t>(part)];

  std::vector<Bond>& bonds = search.list.bonds;
  bonds.resize(partTotal.back());
  // The partners each capped atom kept, to drop the bonds that only the other atom kept.
  std::vector<std::vector<std::pair<std::int64_t, std::vector<Partner>>>> cappedKept(static_cast<std::size_t>(parts));
  runInParts(parts, [&](int part) {
    std::vector<Partner> partners;
    std::size_t out = partTotal[static_cast<std::size_t>(part)];
    for (std::int64_t a = first(part); a < first(part + 1); ++a) {
      const std::uint8_t mark = started[static_cast<std::size_t>(a)];
      if (mark == 0) continue;
      bool capped = false;
      keptPartners(binned, a, partners, capped);
      for (const Partner& p : partners)
        if (p.atom > a) bonds[out++] = Bond{static_cast<std::int32_t>(a), p.atom, p.image};
      if (capped) cappedKept[static_cast<std::size_t>(part)].emplace_back(a, partners);
    }
  });

  std::unordered_map<std::int64_t, std::vector<Partner>> keptBy;
  for (auto& kept : cappedKept)
    for (auto& [atom, partners] : kept) keptBy.emplace(atom, std::move(partners));
  search.list.cappedAtoms = static_cast<int>(keptBy.size());
  if (!keptBy.empty()) {
    auto keptByB = [&](const Bond& bond) {
      const auto found = keptBy.find(bond.b);
      if (found == keptBy.end()) return true;
      const Partner wanted{bond.a, negated(bond.image), 0.0};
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
