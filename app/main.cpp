#include <QApplication>
#include <string>
#include <vector>

#include "app/zelto_app.h"
#include "cli/command_line.h"
#include "cli/headless.h"
#include "io/memory_reuse.h"

int main(int argc, char** argv) {
  keepFreedMemoryForReuse();
  // Options ask for the command line without a window; a bare data file opens the window.
  if (wantsHeadless(argc, argv)) return runHeadless(argc, argv);

  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Pemberlane"));
  QApplication::setApplicationName(QStringLiteral("Zelto"));
  QApplication::setDesktopFileName(QStringLiteral("org.pemberlane.zelto"));  // the installed desktop entry
  std::vector<std::string> files;
  for (const QString& argument : QApplication::arguments().mid(1)) files.push_back(argument.toStdString());

  CZeltoApp app;
  if (!app.initInstance(files)) return 1;
  return application.exec();
}
