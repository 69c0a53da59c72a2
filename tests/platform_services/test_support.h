#pragma once
// Helpers for service tests that need a real folder or a separate process.
#include <filesystem>
#include <functional>
#include <string>

namespace engine::testing_support {

// A fresh folder under the system temp folder, removed with everything in it afterwards
// (permissions a test took away are given back first). Open to every user, so a child that
// dropped its privileges can work in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct ChildOptions {
  // Run as an ordinary user when the tests run as root, who ignores file permissions.
  bool unprivileged = false;
  // SIGKILL the child as soon as the body returns: no destructors, no exit handlers.
  bool killAfterBody = false;
};

struct ChildResult {
  std::string report;    // what the body returned; empty means all its checks passed
  int exitCode = -1;     // when it exited
  int signalNumber = 0;  // when a signal ended it
};

// Runs body in a forked child and waits for it. The body cannot use gtest assertions there:
// it returns the failures it found as text.
ChildResult RunInChild(const std::function<std::string()>& body, ChildOptions options = {});

// Collects failed checks inside a child.
class ChildChecks {
 public:
  void Check(bool ok, const std::string& what) {
    if (!ok) failures_ += what + "\n";
  }
  const std::string& failures() const { return failures_; }

 private:
  std::string failures_;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);  // a null value unsets it
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool hadValue_ = false;
  std::string oldValue_;
};

}  // namespace engine::testing_support
