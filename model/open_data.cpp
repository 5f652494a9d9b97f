/*
 * Reads an atom data file into a frame that belongs to no scene yet, then turns that read into
 * messages and changes to the scene. readDataFile touches no scene state and hands its
 * AtomFileRead to commitDataFile, which changes the scene through commitAtomFileFrame.
 * openDataFile runs the two back to back on the process-wide scene.
 */
#include "model/open_data.h"

#include "model/commit_frame.h"

namespace {

void notify(Messages& messages, const char* caption, const char* text) {
  messages.push_back({MessageKind::Ownerless, caption, text});
}

}  // namespace

AtomFileRead readDataFile(const std::string& path, const SpeciesNameTable& known,
                          const LineSource::Progress& progress) {
  AtomFileRead read;
  std::optional<LineSource> source = LineSource::openFile(path, LineSource::Gzip::Inflate);
  if (!source) return read;
  source->setProgress(progress);
  read.result = readAtomFrame(*source, known, read.frame);
  return read;
}

OpenDataResult commitDataFile(SceneState& s, AtomFileRead& read) {
  OpenDataResult out;
  const AtomLoadResult& result = read.result;
  if (!result.opened) {
    notify(out.messages, "Warning !", "Data File Open failed.");
    // The outcome keeps its initial NotOpened, and the scene has not been touched yet.
    return out;
  }
  // None of these notices stops the commit: whatever the read put in the frame still goes to the
  // scene.
  if (result.endCode == kReadLineTooLong) notify(out.messages, "Warning", "Too Much characters in a line.");
  if (result.endCode == kReadLineError) notify(out.messages, "Warning", "unknown error");
  if (result.atomLimitReached) notify(out.messages, "Notice !", "Only the first 1000000 atoms were read.");
  if (result.speciesLimitReached)
    notify(out.messages, "Notice !", "Only the first 100 species were read; atoms of further species were not read.");
  if (result.lastLineFailed) notify(out.messages, "Notice !", "Data at the last line were not read.");
  CommitResult commit = commitAtomFileFrame(s, read.frame, read.meanNearest);
  // Appended, so the notices about reading come before those about the commit.
  out.messages.insert(out.messages.end(), commit.messages.begin(), commit.messages.end());
  out.outcome = commit.outcome == CommitOutcome::TooFewAtoms ? OpenDataOutcome::TooFewAtoms : OpenDataOutcome::Loaded;
  out.fitted = commit.outcome == CommitOutcome::Fitted;
  out.fitAllInstead = commit.fitAllInstead;
  return out;
}

OpenDataResult openDataFile(const std::string& path) {
  SceneState& s = scene();
  AtomFileRead read = readDataFile(path, SpeciesNameTable::of(s));
  return commitDataFile(s, read);
}
