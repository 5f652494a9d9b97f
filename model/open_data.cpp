#include "model/open_data.h"

#include "model/atom_file.h"
#include "model/defaults.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "model/shell_hooks.h"

namespace {

void notify(const char* caption, const char* text) { showMessage({MessageKind::Ownerless, caption, text}); }

}  // namespace

OpenDataOutcome openDataFile(const std::string& path) {
  const bool firstLoad = scene().lastSpecies == -1;
  const AtomLoadResult result = loadAtomFile(path);
  if (!result.opened) {
    notify("Warning !", "Data File Open failed.");
    return OpenDataOutcome::NotOpened;
  }
  if (result.endCode == kReadLineTooLong) notify("Warning", "Too Much characters in a line.");
  if (result.endCode == kReadLineError) notify("Warning", "unknown error");
  if (result.atomLimitReached) notify("Notice !", "Only the first 1000000 atoms were read.");
  if (result.speciesLimitReached)
    notify("Notice !", "Only the first 100 species were read; atoms of further species were not read.");
  if (result.lastLineFailed) notify("Notice !", "Data at the last line were not read.");
  const int lastAtom = scene().lastAtom;
  if (lastAtom == -1) {
    notify("Warning", "Number of Atom = 0");
    return OpenDataOutcome::TooFewAtoms;
  }
  if (lastAtom == 0) {
    notify("Warning", "Number of Atom = 1");
    return OpenDataOutcome::TooFewAtoms;
  }
  if (firstLoad) {
    initAll();
  } else {
    updateGeometry();
  }
  return OpenDataOutcome::Loaded;
}
