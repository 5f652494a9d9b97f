#pragma once
// Running real programs on written files in tests: a command line with its output, and
// the binary PPM pictures the renderers write (tests/support/required_program.h tells
// whether a program is there).

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace readers {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

/// A binary PPM (P6, maxval 255) picture.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
};

inline std::optional<Picture> readPpm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  in >> magic;
  auto number = [&in]() {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    int value = -1;
    in >> value;
    return value;
  };
  Picture p;
  p.width = number();
  p.height = number();
  const int maxval = number();
  if (magic != "P6" || p.width <= 0 || p.height <= 0 || maxval != 255) return std::nullopt;
  in.get();  // the one white-space byte before the data
  p.pixels.resize(static_cast<std::size_t>(p.width) * p.height * 3);
  in.read(reinterpret_cast<char*>(p.pixels.data()), static_cast<std::streamsize>(p.pixels.size()));
  if (!in) return std::nullopt;
  return p;
}

inline bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct RunResult {
  int status = -1;
  std::string out, err;
};

/// Runs a shell command in dir's shell with standard output and error captured in files there.
inline RunResult run(const std::string& command, const std::filesystem::path& dir) {
  const std::filesystem::path outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
  RunResult result;
  const int raw = std::system((command + " >'" + outPath.string() + "' 2>'" + errPath.string() + "'").c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  return result;
}

/// A quoted path for a shell command.
inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace readers
