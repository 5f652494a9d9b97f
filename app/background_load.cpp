#include "app/background_load.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <new>
#include <utility>

#include "app/background_work.h"
#include "formats/trajectory.h"
#include "model/defaults.h"
#include "model/prepared_commit.h"
#include "model/scene_state.h"

namespace {

// The first fit's mean nearest-neighbour distance of the frame's atoms, measured on a
// scene of their own (the frame gets its arrays back).
double meanNearestOf(Frame& frame) {
  SceneState probe;
  probe.atomX.swap(frame.x);
  probe.atomY.swap(frame.y);
  probe.atomZ.swap(frame.z);
  probe.lastAtom = static_cast<int>(probe.atomX.size()) - 1;
  const double mean = meanNearestNeighbourDistance(probe);
  probe.atomX.swap(frame.x);
  probe.atomY.swap(frame.y);
  probe.atomZ.swap(frame.z);
  return mean;
}

// A file of another format starts a species table of its own, as after Close data file:
// the species of an earlier file (up to the table's capacity) cannot crowd its own out.
void forgetSpecies(SceneState& s) {
  s.lastSpecies = -1;
  s.hiddenSpeciesNames.clear();
}

// The bar's shares of a load: the bytes read fill it to kReadShare (a file of frames
// scans to the first frame's end first, then reads it), the fit's measure of the atoms'
// spacing to kMeasuredShare, and the commit prepared off the window's thread the rest.
constexpr double kReadShare = 0.8;
constexpr double kScanShare = 0.2;
constexpr double kMeasuredShare = 0.95;

// Running out of memory while reading: the reading is off the scene, which stays as it was.
Message notEnoughMemoryToRead(const std::string& path) {
  return {MessageKind::Ownerless, "Warning !",
          "Not enough memory to read " + std::filesystem::path(path).filename().string() + "."};
}

}  // namespace

BackgroundLoad openDataFileInBackground(const std::string& path) try {
  BackgroundLoad load;
  const SpeciesNameTable known = SpeciesNameTable::of(scene());
  const bool firstLoad = scene().lastSpecies == -1;
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(path, ignored);
  const std::string name = std::filesystem::path(path).filename().string();
  AtomFileRead read;
  PreparedCommit prepared(scene());
  OpenDataResult opened;
  const BackgroundWork::Outcome outcome =
      backgroundWork().run(QStringLiteral("Reading %1").arg(QString::fromStdString(name)), [&](WorkControl& work) {
        read = readDataFile(path, known, [&](std::uint64_t bytes) {
          if (size > 0 && size != static_cast<std::uintmax_t>(-1))
            work.setProgress(kReadShare * std::min(1.0, double(bytes) / double(size)));
          return !work.cancelled();
        });
        if (work.cancelled()) return;
        work.setProgress(kReadShare);
        // The fit of a first load measures the atoms' spacing, too slow for the window's
        // thread with many atoms; done here, on the atoms just read.
        if (firstLoad && read.result.opened && read.frame.atomCount() > 1 &&
            read.frame.atomCount() <= static_cast<std::size_t>(kAtomCapacity))
          read.meanNearest = meanNearestOf(read.frame);
        if (work.cancelled()) return;
        work.setProgress(kMeasuredShare);
        // The commit with its fit and depth sort, on a copy of the scene's parameters:
        // the window's thread then only swaps it in.
        if (read.result.opened) opened = prepared.prepare([&](SceneState& s) { return commitDataFile(s, read); });
        work.setProgress(1.0);
      });
  load.cancelled = outcome == BackgroundWork::Outcome::Cancelled;
  load.busy = outcome == BackgroundWork::Outcome::Busy;
  if (outcome != BackgroundWork::Outcome::Done) return load;
  if (prepared.prepared() && prepared.preparedScene().lastAtom == -1) {
    // Not one atom kept (an empty file, or only species the table has no room for): the
    // load failed, with its messages, and the scene stays as it was.
    load.opened = opened;
    return load;
  }
  if (prepared.applyTo(scene())) {
    load.opened = opened;
  } else {
    // The scene changed during the load (the view turned, a dialog's edit): the frame is
    // committed to the scene as it is now; the notices about names stay those first given.
    const bool wasPrepared = prepared.prepared();
    if (wasPrepared) read.frame = prepared.takeFrame();
    load.opened = commitDataFile(scene(), read);
    if (wasPrepared) load.opened.messages = opened.messages;
  }
  load.committed = load.opened.outcome != OpenDataOutcome::NotOpened;
  return load;
} catch (const std::bad_alloc&) {
  BackgroundLoad load;
  load.opened.messages = {notEnoughMemoryToRead(path)};
  return load;
}

ForeignFileOpen openForeignFileInBackground(const std::string& path, FormatId format) try {
  ForeignFileOpen open;
  const std::string name = std::filesystem::path(path).filename().string();
  Frame first;
  std::optional<double> meanNearest;
  PreparedCommit prepared(scene());
  const BackgroundWork::Outcome outcome =
      backgroundWork().run(QStringLiteral("Reading %1").arg(QString::fromStdString(name)), [&](WorkControl& work) {
        std::unique_ptr<Trajectory> trajectory = Trajectory::open(path, format, open.messages);
        if (!trajectory) return;
        // Only as far as the first frame: the rest is indexed while it is shown. The bar
        // shows the bytes scanned, then those of the first frame read.
        std::uint64_t scanned = 0;
        trajectory->buildIndex(
            [&](std::uint64_t done, std::uint64_t total) {
              scanned = done;
              if (total > 0) work.setProgress(kReadShare * kScanShare * std::min(1.0, double(done) / double(total)));
            },
            [&] { return work.cancelled() || trajectory->frameCount() >= 1; });
        if (work.cancelled()) return;
        if (trajectory->frameCount() == 0) {
          if (std::optional<Message> problem = trajectory->indexProblem()) open.messages.push_back(*problem);
          return;
        }
        work.setProgress(kReadShare * kScanShare);
        const bool read = trajectory->readFrame(
            0, first, open.messages,
            [&](std::uint64_t done, std::uint64_t) {
              if (scanned > 0)
                work.setProgress(kReadShare *
                                 (kScanShare + (1 - kScanShare) * std::min(1.0, double(done) / double(scanned))));
            },
            [&] { return work.cancelled(); });
        if (!read || work.cancelled()) return;
        work.setProgress(kReadShare);
        // Every file of another format opens as a first load (its own species table).
        if (first.atomCount() > 1) meanNearest = meanNearestOf(first);
        if (work.cancelled()) return;
        work.setProgress(kMeasuredShare);
        open.commit = prepared.prepare([&](SceneState& s) {
          forgetSpecies(s);
          return commitFrame(s, first, FrameSource::NewFile, meanNearest);
        });
        if (open.commit.atoms == 0) open.commit.messages.push_back(trajectory->emptyFrameNotice(0));
        work.setProgress(1.0);
        open.trajectory = std::move(trajectory);
      });
  open.cancelled = outcome == BackgroundWork::Outcome::Cancelled;
  open.busy = outcome == BackgroundWork::Outcome::Busy;
  if (outcome != BackgroundWork::Outcome::Done || !open.trajectory) {
    open.trajectory.reset();
    return open;
  }
  // The scene changed during the load: the frame is committed to the scene as it is now.
  if (!prepared.applyTo(scene())) {
    Frame frame = prepared.takeFrame();
    const Messages notices = open.commit.messages;
    forgetSpecies(scene());
    open.commit = commitFrame(scene(), frame, FrameSource::NewFile, meanNearest);
    open.commit.messages = notices;
  }
  return open;
} catch (const std::bad_alloc&) {
  ForeignFileOpen open;
  open.messages = {notEnoughMemoryToRead(path)};
  return open;
}
