#include "model/commit_frame.h"

#include <cassert>
#include <cstring>
#include <string>

#include "model/atom_file.h"
#include "model/defaults.h"
#include "model/fit_all.h"
#include "model/geometry.h"

namespace {

// A label as a species name: its first 4 bytes.
std::string speciesNameOf(const std::string& label) { return label.substr(0, kSpeciesNameSize - 1); }

}  // namespace

void commitSpeciesNames(SceneState& s, const SpeciesNameTable& table) {
  assert(&s != &scene() || onSceneThread());
  const int last = std::min(table.last, kSpeciesCapacity - 1);
  for (int i = std::max(s.lastSpecies + 1, 0); i <= last; ++i)
    std::memcpy(s.speciesName[i], table.name[i], kSpeciesNameSize);
  if (last > s.lastSpecies) s.lastSpecies = last;
}

Messages commitAtoms(SceneState& s, Frame& frame) {
  assert(&s != &scene() || onSceneThread());
  Messages messages;
  SpeciesNameTable table = SpeciesNameTable::of(s);

  // Where each label of the frame goes in the species table (-1: beyond its capacity).
  const std::size_t labels = frame.names.size();
  std::vector<int> index(labels, -1);
  bool identity = true;
  std::vector<std::string> firstLabelOf(kSpeciesCapacity);
  std::string merged;
  for (std::size_t i = 0; i < labels; ++i) {
    const std::string name = speciesNameOf(frame.names[i]);
    index[i] = table.intern(name.c_str());
    identity = identity && index[i] == static_cast<int>(i);
    if (index[i] < 0) continue;
    std::string& first = firstLabelOf[static_cast<std::size_t>(index[i])];
    if (first.empty()) {
      first = frame.names[i];
    } else if (first != frame.names[i]) {
      merged += (merged.empty() ? "" : ", ") + first + " and " + frame.names[i] + " as " + name;
    }
  }
  if (!merged.empty())
    messages.push_back({MessageKind::Ownerless, "Notice !",
                        "Species names hold 4 characters; these labels became one species: " + merged + "."});

  // Renumber the atoms' species and drop those that cannot be kept.
  const std::size_t n = frame.atomCount();
  std::size_t kept = 0;
  bool speciesDropped = false, atomsDropped = false;
  if (identity && n <= static_cast<std::size_t>(kAtomCapacity)) {
    kept = n;
  } else {
    for (std::size_t a = 0; a < n; ++a) {
      const int sp = frame.species[a];
      const int target = sp >= 0 && static_cast<std::size_t>(sp) < labels ? index[static_cast<std::size_t>(sp)] : -1;
      if (target < 0) {
        speciesDropped = true;
        continue;
      }
      if (kept == static_cast<std::size_t>(kAtomCapacity)) {
        atomsDropped = true;
        break;
      }
      frame.x[kept] = frame.x[a];
      frame.y[kept] = frame.y[a];
      frame.z[kept] = frame.z[a];
      frame.species[kept] = target;
      ++kept;
    }
    frame.x.resize(kept);
    frame.y.resize(kept);
    frame.z.resize(kept);
    frame.species.resize(kept);
  }
  if (atomsDropped) messages.push_back({MessageKind::Ownerless, "Notice !", "Only the first 1000000 atoms were read."});
  if (speciesDropped)
    messages.push_back({MessageKind::Ownerless, "Notice !",
                        "Only the first 100 species were read; atoms of further species were not read."});

  // One step: names, then the arrays swapped in.
  commitSpeciesNames(s, table);
  s.atomX.swap(frame.x);
  s.atomY.swap(frame.y);
  s.atomZ.swap(frame.z);
  s.atomSpecies.swap(frame.species);
  s.lastAtom = static_cast<int>(kept) - 1;
  ensureAtomSlots(s, static_cast<int>(kept));
  frame = Frame{};  // frees the previous atoms now
  return messages;
}

CommitResult commitFrame(SceneState& s, Frame& frame, FrameSource source, std::optional<double> meanNearest) {
  const bool firstLoad = s.lastSpecies == -1 && source == FrameSource::NewFile;
  const std::size_t atoms = frame.atomCount();
  CommitResult result;
  const std::optional<Cell> cell = frame.cell;
  result.messages = commitAtoms(s, frame);
  s.cell = cell;
  if (source == FrameSource::NewFile) s.showCell = cell ? 1 : 0;
  if (s.lastAtom < 1) {
    result.messages.push_back({MessageKind::Ownerless, "Warning", s.lastAtom == -1 ? "Number of Atom = 0" : "Number of Atom = 1"});
    return result;
  }
  if (firstLoad) {
    if (meanNearest && static_cast<std::size_t>(s.lastAtom + 1) == atoms)
      initAll(s, *meanNearest);
    else
      initAll(s);
    result.fitAllInstead = fitAllWhereAtomsHidden(s);
    result.outcome = CommitOutcome::Fitted;
  } else {
    updateGeometry(s);
    result.outcome = CommitOutcome::Updated;
  }
  return result;
}
