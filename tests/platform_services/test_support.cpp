/*
 * Gives service tests a throwaway folder, a forked child process, whole-file reads and writes, and
 * temporary environment changes. TempDir and ScopedEnv undo their work in their destructors.
 * RunInChild sends the body's text through a pipe, and the parent reads it to the end before it
 * collects the exit status.
 */
#include "platform_services/test_support.h"

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine::testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ringpaw-services-XXXXXX");
  // mkdtemp overwrites the X's in place, so it needs a writable buffer ending in a nul.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) std::abort();
  path_ = buffer.data();
  // mkdtemp creates the folder for its owner alone, which would shut out a child running as
  // another user.
  std::filesystem::permissions(path_, std::filesystem::perms::all);
}

TempDir::~TempDir() {
  std::error_code error;
  // A folder is visited before the walk steps into it, so its rights are back in time for its
  // contents to be listed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
  }
  std::filesystem::remove_all(path_, error);
}

ChildResult RunInChild(const std::function<std::string()>& body, ChildOptions options) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return ChildResult{"pipe failed", -1, 0};
  const pid_t child = ::fork();
  if (child < 0) return ChildResult{"fork failed", -1, 0};
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string report;
    if (options.unprivileged && ::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      // The user id goes last: once it is given up, the process may no longer change its groups.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        report = std::string("could not drop privileges: ") + std::strerror(errno);
      }
    }
    if (report.empty()) report = body();
    std::size_t written = 0;
    // write may take only part of the bytes, so it repeats from where it stopped.
    while (written < report.size()) {
      const ssize_t n = ::write(pipeFds[1], report.data() + written, report.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    ::close(pipeFds[1]);
    // The report is already in the pipe, so the parent still receives it after the kill.
    if (options.killAfterBody) ::kill(::getpid(), SIGKILL);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  ChildResult result;
  char buffer[4096];
  ssize_t got = 0;
  // Zero means that no write end is open, hence the parent closed its own above. Waiting for the
  // child first could deadlock, with the child blocked on a full pipe.
  while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) result.report.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that was killed keeps exitCode -1, and one that exited keeps signalNumber 0.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signalNumber = WTERMSIG(status);
  return result;
}

// A file that can't be opened gives "", the same as an empty one.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // Copied because setenv may invalidate the pointer; the flag tells an unset variable from an
  // empty one.
  if (const char* old = std::getenv(name)) {
    hadValue_ = true;
    oldValue_ = old;
  }
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (hadValue_) {
    ::setenv(name_.c_str(), oldValue_.c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

}  // namespace engine::testing_support
