/*
 * Chooses one content path by trying the candidates in order and returning at the first that
 * applies, together with a word for where it came from. Only the installed copy is looked for on
 * disk. When the running program cannot be found its path is empty, and that step is skipped.
 */
#include "content/content_location.h"

#include <cstdlib>

// The build passes the source tree's content file; a build without it still compiles and then
// looks in the working directory.
#ifndef RINGPAW_BUILT_IN_CONTENT
#define RINGPAW_BUILT_IN_CONTENT "data/content.json"
#endif

namespace content {

std::filesystem::path BuiltInContentPath() {
  return RINGPAW_BUILT_IN_CONTENT;
}

std::filesystem::path InstalledContentPath(const std::filesystem::path& executable) {
  // Normalising works on the text alone: /opt/game/bin/ringpaw gives
  // /opt/game/share/ringpaw/content.json, whether or not either exists.
  return (executable.parent_path() / ".." / "share" / "ringpaw" / "content.json")
      .lexically_normal();
}

std::filesystem::path RunningExecutable() {
  std::error_code error;
  // The error_code form reports a failed read without throwing a filesystem_error.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self;
}

ContentLocation ResolveContentPath(const std::filesystem::path& explicitPath,
                                   const std::filesystem::path& executable) {
  if (!explicitPath.empty()) return {explicitPath, "given"};
  const char* fromEnvironment = std::getenv(kContentEnvironmentVariable);
  if (fromEnvironment && *fromEnvironment) return {fromEnvironment, kContentEnvironmentVariable};
  if (!executable.empty()) {
    const std::filesystem::path installed = InstalledContentPath(executable);
    std::error_code error;
    if (std::filesystem::is_regular_file(installed, error)) return {installed, "the installation"};
  }
  return {BuiltInContentPath(), "the build"};
}

}  // namespace content
