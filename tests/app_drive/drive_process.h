#pragma once
// The real `ringpaw drive` process as a tester runs it: a script file piped to its standard
// input, the answers read from its standard output line by line, its log kept from standard
// error, in a scratch directory of the test's own.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace drivetest {

// A directory named after the test and this process, empty at first and removed at the end.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("ringpaw-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct DriveRun {
  // One per line of standard output; a last line without its line end is marked so.
  std::vector<std::string> answers;
  int exitCode = -1;  // -1 when the process did not exit by itself
  std::string log;    // its standard error
};

// Runs `[environment] ringpaw drive ARGUMENTS --data-dir DIR/data < DIR/script.txt`, with the
// saved data in DIR/data and standard error in DIR/stderr.txt.
inline DriveRun RunDrive(const std::filesystem::path& dir, const std::string& arguments,
                         const std::string& environment = "") {
  const std::string command = environment + "'" + RINGPAW_EXECUTABLE + "' drive " + arguments +
                              " --data-dir '" + (dir / "data").string() + "' < '" +
                              (dir / "script.txt").string() + "' 2> '" +
                              (dir / "stderr.txt").string() + "'";
  DriveRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string line;
  for (int c = 0; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      run.answers.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty()) run.answers.push_back(line + "<no line end>");
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(dir / "stderr.txt");
  run.log.assign(std::istreambuf_iterator<char>(errors), {});
  return run;
}

}  // namespace drivetest
