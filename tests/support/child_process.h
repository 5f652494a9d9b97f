#pragma once
// Runs a piece of the program in a child process, optionally with its address space
// limited as a machine short of memory would limit it, and tells how the child ended:
// an uncaught std::bad_alloc aborts the child (signal 6), never the test.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

// The sanitizers reserve terabytes of address space: a limit on it cannot be tested there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

/// How a child ended.
struct ChildEnd {
  bool exited = false;  ///< by exit, with status; otherwise killed by signal
  int status = -1;
  int signal = 0;
};

/// The address space this process has mapped, in bytes.
inline std::size_t mappedBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

/// Runs body in a child with its standard error written to errPath; with headroom, the
/// child's address space is limited to what it has mapped plus headroom bytes.
inline ChildEnd runInChild(const std::function<int()>& body, const std::string& errPath,
                           std::optional<std::size_t> headroom = std::nullopt) {
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(120);
    if (headroom) {
      rlimit limit{};
      ::getrlimit(RLIMIT_AS, &limit);
      limit.rlim_cur = mappedBytes() + *headroom;
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(121);
    }
    const int status = body();
    std::fflush(stderr);
    ::_exit(status);
  }
  ChildEnd end;
  int raw = 0;
  if (pid < 0 || ::waitpid(pid, &raw, 0) != pid) return end;
  end.exited = WIFEXITED(raw);
  end.status = end.exited ? WEXITSTATUS(raw) : -1;
  end.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  return end;
}
