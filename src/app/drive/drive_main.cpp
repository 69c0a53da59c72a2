#include "app/drive/drive_main.h"

#include <unistd.h>

#include <string>

#include "app/drive/driver.h"

namespace app::drive {

namespace {

bool ReadLine(std::FILE* input, std::string* line) {
  line->clear();
  int c = 0;
  while ((c = std::fgetc(input)) != EOF) {
    if (c == '\n') return true;
    line->push_back(static_cast<char>(c));
  }
  return !line->empty();
}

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
  std::string line;
  while (!driver.finished() && ReadLine(input, &line)) {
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
