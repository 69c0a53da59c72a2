#include "app/drive/drive_main.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "app/drive/driver.h"

namespace app::drive {

namespace {

// Lines from a descriptor. While none is complete it waits in short slices and calls `idle`
// between them, so a window stays responsive while the script thinks.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  bool Next(std::string* line, const std::function<void()>& idle) {
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        line->assign(buffer_, 0, end);
        buffer_.erase(0, end + 1);
        return true;
      }
      if (ended_) {
        if (buffer_.empty()) return false;
        line->swap(buffer_);  // a last line without its line end
        buffer_.clear();
        return true;
      }
      pollfd waiting{fd_, POLLIN, 0};
      const int ready = ::poll(&waiting, 1, 50);
      if (ready == 0) {
        idle();
        continue;
      }
      if (ready < 0 && errno == EINTR) continue;
      char chunk[4096];
      const ssize_t got = ready < 0 ? -1 : ::read(fd_, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0)
        ended_ = true;
      else
        buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

 private:
  int fd_;
  std::string buffer_;
  bool ended_ = false;
};

}  // namespace

int RunDrive(const DriveOptions& options, std::FILE* input, std::FILE* answers) {
  std::unique_ptr<GameHost> host;
  if (options.window) {
    std::string error;
    host = MakeWindowHost(&error);
    if (!host) {
      std::fprintf(stderr, "ringpaw drive: %s\n", error.c_str());
      return 2;
    }
  } else {
    host = MakeHeadlessHost();
  }
  Driver driver({.session = options.session, .echoLogToStderr = true}, std::move(host));
  LineReader reader(::fileno(input));
  std::string line;
  while (!driver.finished() && reader.Next(&line, [&driver] { driver.Idle(); })) {
    const std::optional<std::string> answer = driver.Execute(line);
    if (!answer) continue;
    std::fputs(answer->c_str(), answers);
    std::fputc('\n', answers);
    std::fflush(answers);
  }
  return 0;
}

int RunDrive(const DriveOptions& options) {
  // The answers keep the real stdout to themselves; descriptor 1 then points at stderr, so a
  // stray printf anywhere in the process cannot slip a line between two answers.
  std::fflush(stdout);
  const int answerFd = ::dup(STDOUT_FILENO);
  std::FILE* answers = answerFd >= 0 ? ::fdopen(answerFd, "w") : nullptr;
  if (!answers) {
    std::fprintf(stderr, "ringpaw drive: cannot keep stdout for the answers\n");
    return 2;
  }
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  const int code = RunDrive(options, stdin, answers);
  std::fclose(answers);
  return code;
}

}  // namespace app::drive
