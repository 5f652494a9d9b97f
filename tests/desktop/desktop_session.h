#pragma once
// A private X display with a real window manager for the tests that depend on one:
// Xvfb on a free display and openbox managing it, started once per test program and
// stopped when it ends. The Qt application of the program then runs on that display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QString>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/required_program.h"  // runningOnCi

extern char** environ;

class DesktopSession {
 public:
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 1024;

  /// The running session, started on first use; empty (with why) when it cannot run.
  static DesktopSession& instance() {
    static DesktopSession session;
    return session;
  }

  bool running() const { return qApp != nullptr && problem_.empty(); }
  const std::string& problem() const { return problem_; }

  ~DesktopSession() {
    // Only the two processes started here.
    for (pid_t pid : {openbox_, xvfb_}) {
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

 private:
  DesktopSession() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) {
      problem_ = "Xvfb or openbox is not installed (scripts/setup installs both)";
      return;
    }
    char pattern[] = "/tmp/zelto-desktop-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      problem_ = "no temporary folder";
      return;
    }
    folder_ = pattern;
    const std::optional<int> display = startXvfb(xvfb.toStdString());
    if (!display) return;
    const std::string name = ":" + std::to_string(*display);
    setenv("DISPLAY", name.c_str(), 1);
    if (!startOpenbox(openbox.toStdString())) return;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char program[] = "desktop_tests";
    static char* argv[] = {program, nullptr};
    new QApplication(argc, argv);  // lives to the end of the program
  }

  // Starts Xvfb on a display it chooses itself and returns that display's number.
  std::optional<int> startXvfb(const std::string& program) {
    int fds[2];
    if (pipe(fds) != 0) {
      problem_ = "no pipe";
      return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string size = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    const std::vector<std::string> args = {program,     "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
                                           "-nolisten", "tcp"};
    xvfb_ = spawn(args, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (xvfb_ <= 0 || number.empty()) {
      problem_ = "Xvfb did not start";
      return std::nullopt;
    }
    return std::stoi(number);
  }

  // Starts openbox and waits until it runs its start-up command (it manages the screen then).
  bool startOpenbox(const std::string& program) {
    const std::string ready = folder_ + "/ready";
    const std::vector<std::string> args = {program, "--sm-disable", "--startup", "touch " + ready};
    openbox_ = spawn(args, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(ready)) {
      if (openbox_ <= 0 || std::chrono::steady_clock::now() > deadline) {
        problem_ = "openbox did not start";
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  static pid_t spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return 0;
    return pid;
  }

  std::string problem_;
  std::string folder_;
  pid_t xvfb_ = 0;
  pid_t openbox_ = 0;
};

/// Skips the test when the session cannot run, except in continuous integration (CI
/// set), where a missing window manager is a failure.
#define REQUIRE_DESKTOP_SESSION()                          \
  do {                                                     \
    DesktopSession& session_ = DesktopSession::instance(); \
    if (!session_.running()) {                             \
      if (runningOnCi()) FAIL() << session_.problem();     \
      GTEST_SKIP() << session_.problem();                  \
    }                                                      \
  } while (false)
