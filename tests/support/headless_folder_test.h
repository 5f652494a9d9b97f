#pragma once
// Running the command line in-process on files of a scratch folder: a test fixture
// with the folder, its files, and runHeadless with its standard error captured.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/headless.h"
#include "model/scene_state.h"

struct HeadlessOutcome {
  int status;
  std::string err;
};

class HeadlessFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetScene();
    dir_ = std::filesystem::temp_directory_path() / ("zelto_headless_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// runHeadless with "zelto" and args; its exit status and standard error.
  HeadlessOutcome run(std::vector<std::string> args) {
    args.insert(args.begin(), "zelto");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    const int status = runHeadless(static_cast<int>(args.size()), argv.data());
    return {status, testing::internal::GetCapturedStderr()};
  }
  std::filesystem::path dir_;
};
