#pragma once
// A started application over the scripted platform, with a fresh scene, for the
// window tests (QT_QPA_PLATFORM=offscreen).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "app/picture_settings.h"
#include "app/zelto_app.h"
#include "model/scene_state.h"
#include "platform/scripted_platform.h"

/// The one QApplication of the test program.
inline QApplication& testApplication() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);  // lives to the end of the program
  return *app;
}

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testApplication();
    resetScene();
    pictureSettings() = PictureSettings{};
    app = std::make_unique<CZeltoApp>(&platform);
    ASSERT_TRUE(app->initInstance({}));
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    app.reset();
    resetScene();
    pictureSettings() = PictureSettings{};
  }

  /// Writes a file into the test's temporary folder and returns its path.
  std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  /// Runs a command as the menu, toolbar and keys do.
  void send(int id) { app->dispatcher().send(id); }

  std::string title() const { return app->mainFrame()->windowTitle().toStdString(); }

  /// Loads text as an atom file through Open data file, answering its dialog.
  void openData(const std::string& name, const std::string& text) {
    platform.answerFile(writeFile(name, text));
    send(57601);
  }

  ScriptedPlatform platform;
  std::unique_ptr<CZeltoApp> app;
  QTemporaryDir dir;
};

/// Four atoms of two species.
inline const char* const kFourAtoms =
    "# four atoms\n0 0 0 Si\n3 0 0 O\n0 4 0 Si\n3 4 0 O\n";
