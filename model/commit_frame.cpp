/*
 * Makes a frame that was read the scene's current one. Labels are first matched to the scene's
 * species table and the atoms renumbered and compacted inside the frame; only then are the arrays
 * swapped into the scene and the frame's bond pairs translated to the new atom numbers. Around
 * that step, the two public commit calls set the cell, update the bonds, and then either set up
 * the view on a first load or update the geometry. The frame ends up empty, so anything needed
 * from it must be read beforehand.
 */
#include "model/commit_frame.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

#include "model/defaults.h"
#include "model/element_colours.h"
#include "model/fit_all.h"
#include "model/first_view.h"
#include "model/geometry.h"
#include "model/periodic.h"
#include "model/scene_bonds.h"
#include "model/name_table.h"

namespace {

// A label as a species name: its first 4 bytes.
std::string speciesNameOf(const std::string& label) { return label.substr(0, kSpeciesNameSize - 1); }

// A per-atom vector that does not hold one entry per atom cannot be matched to the atoms.
void dropUnevenIdentity(AtomIdentity& who, std::size_t atoms) {
  // From here on each of these vectors is either empty or as long as the atoms, so the compaction
  // in commitAtoms tests only empty() before indexing.
  if (who.ids.size() != atoms) who.ids.clear();
  if (who.fileIndex.size() != atoms) who.fileIndex.clear();
  // One index past the end of the table discards the whole vector, not just that atom's entry.
  const bool namesFit =
      who.atomNames.size() == atoms && std::all_of(who.atomNames.begin(), who.atomNames.end(),
                                                   [&](std::uint32_t k) { return k < who.nameTable.size(); });
  if (!namesFit) who.atomNames.clear();
  const bool residuesFit =
      who.residues.size() == atoms && std::all_of(who.residues.begin(), who.residues.end(),
                                                  [&](std::uint32_t k) { return k < who.residueTable.size(); });
  if (!residuesFit) who.residues.clear();
  if (who.atomNames.empty()) who.nameTable.clear();
  if (who.residues.empty()) who.residueTable.clear();
}

}  // namespace

// Appends only: names up to lastSpecies stay as they are. With lastSpecies 1 and table.last 3,
// names 2 and 3 are copied; a table with nothing new changes nothing. The assert allows the shared
// scene only on its own thread, any other SceneState anywhere.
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
  // Starts from the scene's names, so the frame's labels are numbered together with species that
  // are already there.
  SpeciesNameTable table = SpeciesNameTable::of(s);

  // Where each label of the frame goes in the species table (-1: beyond its capacity).
  const std::size_t labels = frame.names.size();
  std::vector<int> index(labels, -1);
  // Stays true only while label i lands on index i. A frame whose first label sits at index 2 in
  // the scene makes it false, and its atoms must be renumbered.
  bool identity = true;
  std::vector<std::string> firstLabelOf(kSpeciesCapacity);
  std::string merged;
  for (std::size_t i = 0; i < labels; ++i) {
    const std::string name = speciesNameOf(frame.names[i]);
    index[i] = table.intern(name.c_str());
    identity = identity && index[i] == static_cast<int>(i);
    if (index[i] < 0) continue;
    // Keeps the first full label of each index to detect shortened names that collide: Carbon1 and
    // Carbon2 both become Carb, and the notice lists them.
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
  std::vector<std::int32_t> keptAs;  // where each atom went (-1: dropped), when atoms were dropped
  bool speciesDropped = false, atomsDropped = false;
  dropUnevenIdentity(frame.identity, n);
  if (identity && n <= static_cast<std::size_t>(kSceneAtomLimit)) {
    kept = n;
  } else {
    AtomIdentity& who = frame.identity;
    if (!frame.bondPairs.empty()) keptAs.assign(n, -1);
    // Compacts in place: kept never exceeds a, so no entry is overwritten before it is read. Every
    // per-atom array must be moved here and resized below, or its values would end up with other
    // atoms.
    for (std::size_t a = 0; a < n; ++a) {
      const int sp = frame.species[a];
      const int target = sp >= 0 && static_cast<std::size_t>(sp) < labels ? index[static_cast<std::size_t>(sp)] : -1;
      if (target < 0) {
        speciesDropped = true;
        continue;
      }
      // Tested after the species, so atoms of dropped species do not use up the limit, and keeping
      // exactly the limit raises no notice.
      if (kept == static_cast<std::size_t>(kSceneAtomLimit)) {
        atomsDropped = true;
        break;
      }
      if (!keptAs.empty()) keptAs[a] = static_cast<std::int32_t>(kept);
      frame.x[kept] = frame.x[a];
      frame.y[kept] = frame.y[a];
      frame.z[kept] = frame.z[a];
      frame.species[kept] = target;
      if (!who.ids.empty()) who.ids[kept] = who.ids[a];
      if (!who.atomNames.empty()) who.atomNames[kept] = who.atomNames[a];
      if (!who.residues.empty()) who.residues[kept] = who.residues[a];
      if (!who.fileIndex.empty()) who.fileIndex[kept] = who.fileIndex[a];
      for (std::vector<double>& column : frame.quantities.columns)
        if (column.size() == n) column[kept] = column[a];
      ++kept;
    }
    frame.x.resize(kept);
    frame.y.resize(kept);
    frame.z.resize(kept);
    frame.species.resize(kept);
    if (!who.ids.empty()) who.ids.resize(kept);
    if (!who.atomNames.empty()) who.atomNames.resize(kept);
    if (!who.residues.empty()) who.residues.resize(kept);
    if (!who.fileIndex.empty()) who.fileIndex.resize(kept);
    for (std::vector<double>& column : frame.quantities.columns)
      if (column.size() == n) column.resize(kept);
  }
  if (atomsDropped)
    messages.push_back({MessageKind::Ownerless, "Notice !",
                        "Only the first " + std::to_string(kSceneAtomLimit) + " atoms were read."});
  if (speciesDropped)
    messages.push_back({MessageKind::Ownerless, "Notice !",
                        "Only the first 100 species were read; atoms of further species were not read."});

  // A reader's arrays grew as it read: what they hold beyond the atoms is given back
  // before they become the scene's.
  for (std::vector<double>* v : {&frame.x, &frame.y, &frame.z})
    if (v->capacity() - v->size() > v->size() / 8) v->shrink_to_fit();
  // Spare room up to an eighth is tolerated to avoid a reallocation: 800 atoms with capacity 850
  // stay put, with capacity 1000 they are shrunk.
  if (frame.species.capacity() - frame.species.size() > frame.species.size() / 8) frame.species.shrink_to_fit();

  // One step: names, then the arrays swapped in.
  commitSpeciesNames(s, table);
  // After the swaps the frame holds the previous atoms' arrays, until it is reset at the end.
  s.atomX.swap(frame.x);
  s.atomY.swap(frame.y);
  s.atomZ.swap(frame.z);
  s.atomSpecies.swap(frame.species);
  s.atomIdentity = std::move(frame.identity);
  s.atomQuantities = std::move(frame.quantities);
  s.colouring.reset();
  s.fileBonds.clear();
  for (auto [a, b] : frame.bondPairs) {
    // Compared with n, the count before any drop, because the pairs use the frame's original
    // numbering and index keptAs with it.
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n) continue;
    if (!keptAs.empty()) {
      // If atom 1 of five was dropped, keptAs is 0, -1, 1, 2, 3: the pair (4, 2) is stored as (1,
      // 3), and a pair with atom 1 is left out.
      a = keptAs[static_cast<std::size_t>(a)];
      b = keptAs[static_cast<std::size_t>(b)];
    }
    if (a >= 0 && b >= 0 && a != b) s.fileBonds.push_back({std::min(a, b), std::max(a, b)});
  }
  s.lastAtom = static_cast<int>(kept) - 1;
  markAtomsChanged(s);
  ensureAtomSlots(s, static_cast<int>(kept));
  frame = Frame{};  // frees the previous atoms now
  return messages;
}

namespace {

CommitResult commit(SceneState& s, Frame& frame, FrameSource source, std::optional<double> meanNearest, bool atomFile) {
  // Must be worked out before commitAtoms, which raises lastSpecies as it adds names; the atom
  // count and the cell are taken early because it also empties the frame.
  const bool firstLoad = s.lastSpecies == -1 && source == FrameSource::NewFile;
  const std::size_t atoms = frame.atomCount();
  CommitResult result;
  const std::optional<Cell> cell = frame.cell;
  result.messages = commitAtoms(s, frame);
  s.cell = cell;
  if (source == FrameSource::NewFile) {
    s.showCell = cell ? 1 : 0;
    s.atomsFromOtherFormat = !atomFile;
  }
  // Bonds for the new atoms; a file opens with them when it is of another format and
  // names elements. Notices about them are said when the file opens, not at every frame.
  if (source == FrameSource::NewFile) s.showBonds = s.bondsChosen.value_or(!atomFile && bondsByDefault(s));
  Messages bondNotices = updateBonds(s);
  if (source == FrameSource::NewFile)
    result.messages.insert(result.messages.end(), bondNotices.begin(), bondNotices.end());
  result.atoms = static_cast<std::size_t>(s.lastAtom + 1);
  // Returns with the new atoms already in the scene but before any view setup or geometry update,
  // leaving the outcome at its default.
  if (atomFile && s.lastAtom < 1) {
    result.messages.push_back(
        {MessageKind::Ownerless, "Warning", s.lastAtom == -1 ? "Number of Atom = 0" : "Number of Atom = 1"});
    return result;
  }
  if (firstLoad) {
    // Only other formats get here with fewer than two atoms, since atom files returned above.
    // Otherwise meanNearest is used only if no atom was dropped, as it was given for the whole
    // frame.
    if (s.lastAtom < 1) {
      initFewAtomsView(s);
      initAtomParams(s);
      initBackground(s);
    } else if (meanNearest && static_cast<std::size_t>(s.lastAtom + 1) == atoms)
      initAll(s, *meanNearest);
    else
      initAll(s);
    if (atomFile) {
      result.fitAllInstead = s.lastAtom >= 0 && fitAllWhereAtomsHidden(s);
    } else {
      // A file of another format: its elements' colours and sizes, and every atom and
      // the whole cell in the first picture.
      applyElementDefaults(s);
      fitOtherFormatView(s);
    }
    result.outcome = CommitOutcome::Fitted;
  } else {
    // Also taken by a new file when the scene already has species: the first-load setup is not
    // repeated.
    updateGeometry(s);
    result.outcome = CommitOutcome::Updated;
  }
  return result;
}

}  // namespace

// With NewFile as the source, this marks the atoms as coming from another format.
CommitResult commitFrame(SceneState& s, Frame& frame, FrameSource source, std::optional<double> meanNearest) {
  return commit(s, frame, source, meanNearest, false);
}

CommitResult commitAtomFileFrame(SceneState& s, Frame& frame, std::optional<double> meanNearest) {
  return commit(s, frame, FrameSource::NewFile, meanNearest, true);
}
