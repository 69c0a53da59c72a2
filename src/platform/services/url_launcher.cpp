// The default address opener. fork + execvp with the address as one argv element: no shell
// ever sees it, so quotes, ';' or "$(...)" in an address stay plain characters.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/services/application.h"

namespace engine {
namespace {

std::string ErrnoText(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

[[noreturn]] void ReportAndExit(int pipeOut, int error) {
  // Only async-signal-safe calls between fork and exec.
  [[maybe_unused]] const ssize_t written = ::write(pipeOut, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

std::string Application::LaunchWithXdgOpen(const std::string& url) {
  // Built before fork: the child must not allocate.
  const long openLimit = ::sysconf(_SC_OPEN_MAX);
  const int openMax = openLimit > 0 && openLimit < 65536 ? static_cast<int>(openLimit) : 65536;
  std::string program = "xdg-open";
  std::string argument = url;
  char* const argv[] = {program.data(), argument.data(), nullptr};

  // The child reports a failed exec through this pipe; a successful exec closes it
  // (close-on-exec), so reading end-of-file means the opener started.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return ErrnoText("pipe", errno);

  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return ErrnoText("fork", error);
  }
  if (child == 0) {
    // Fork once more and let the middle process end at once: the opener (which may live as
    // long as the browser) is then adopted by init, and the game never has to reap it.
    const pid_t opener = ::fork();
    if (opener < 0) ReportAndExit(pipeFds[1], errno);
    if (opener > 0) ::_exit(0);
    ::setsid();  // a Ctrl-C in the game's terminal must not close the browser
    // The opener (and the browser it starts) gets none of the game's files, sockets or its
    // saved-data database: every descriptor above the standard three closes at exec.
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
      for (int fd = 3; fd < openMax; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execvp(argv[0], argv);
    ReportAndExit(pipeFds[1], errno);
  }

  ::close(pipeFds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got = 0;
  do {
    got = ::read(pipeFds[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  if (got == static_cast<ssize_t>(sizeof execError)) return ErrnoText("xdg-open", execError);
  return {};
}

}  // namespace engine
