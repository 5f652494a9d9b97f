#pragma once
// The one QApplication of a test program: made on first use (offscreen unless the
// program chose a platform first), or the one the program already made.

#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>

inline QApplication& testApplication() {
  if (qApp == nullptr) {
    static int argc = 1;
    static char name[] = "zelto_tests";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    new QApplication(argc, argv);  // lives to the end of the program
  }
  return *qobject_cast<QApplication*>(QCoreApplication::instance());
}
