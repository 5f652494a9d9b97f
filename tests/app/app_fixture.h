#pragma once
// A started application over the scripted platform, with a fresh scene, for the
// window tests (QT_QPA_PLATFORM=offscreen), the dialogs in the window and the desktop
// tests; most of them then open the four atoms below through Open data file.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "app/picture_settings.h"
#include "app/zelto_app.h"
#include "model/scene_state.h"
#include "platform/scripted_platform.h"
#include "resources/command_ids.h"
#include "tests/support/test_application.h"

/// Four atoms of two species.
inline const char* const kFourAtoms = "# four atoms\n0 0 0 Si\n3 0 0 O\n0 4 0 Si\n3 4 0 O\n";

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
    send(cmd::ID_FILE_OPEN);
  }

  /// Opens kFourAtoms as four.xyz; a fatal failure when they did not load.
  void openFourAtoms() {
    openData("four.xyz", kFourAtoms);
    ASSERT_EQ(scene().lastAtom, 3);
  }

  ScriptedPlatform platform;
  std::unique_ptr<CZeltoApp> app;
  QTemporaryDir dir;
};
