#include "app/background_output.h"

#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <filesystem>
#include <new>

#include "app/picture_renderings.h"
#include "app/picture_settings.h"
#include "model/scene_state.h"
#include "render/projection.h"
#include "render/save_as.h"

BackgroundWork::Outcome printInBackground(QPrinter& printer) {
  const SceneSnapshot snapshot(scene());
  const PictureSettings settings = pictureSettings();
  return backgroundWork().run(QStringLiteral("Printing"), [&](WorkControl& work) {
    // The page is drawn into a picture first: a print job, once started, cannot be
    // withdrawn, so the printer sees nothing until the drawing is complete.
    QPicture page;
    bool complete = false;
    {
      QPainter painter(&page);
      complete = renderPrintPage(painter, snapshot.input(), settings, work);
    }
    if (!complete || !work.flag().passPointOfNoReturn()) return;
    work.setProgress(-1);  // sending: no share to tell, and no way back
    QPainter painter;
    if (!painter.begin(&printer)) return;
    painter.drawPicture(0, 0, page);
    painter.end();
  });
}

BackgroundWork::Outcome saveInBackground(const std::string& path, const ExportOptions& options, Messages& messages,
                                         bool& written) {
  const SceneSnapshot snapshot(scene());
  written = false;
  Messages said;
  bool ok = false;
  const std::string name = std::filesystem::path(path).filename().string();
  BackgroundWork::Outcome outcome = BackgroundWork::Outcome::Done;
  try {
    outcome = backgroundWork().run(QStringLiteral("Saving %1").arg(QString::fromStdString(name)), [&](WorkControl&) {
      ok = saveAsByExtension(path, snapshot.input(), options, said);
    });
  } catch (const std::bad_alloc&) {  // the writers say it themselves; this is what escaped them
    said = {{MessageKind::ViewOwned, "Warning !", "Not enough memory to write " + name + "."}};
    ok = false;
  }
  if (outcome == BackgroundWork::Outcome::Done) {
    messages.insert(messages.end(), said.begin(), said.end());
    written = ok;
  }
  return outcome;
}
