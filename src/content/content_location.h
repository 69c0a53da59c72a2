#pragma once
// Where the game finds its content file: an explicit path wins, then the RINGPAW_CONTENT
// environment variable, then the installed copy beside the executable
// (<prefix>/bin/ringpaw reads <prefix>/share/ringpaw/content.json), then data/content.json of
// the source tree the game was built from, so `ringpaw` starts from any working directory.
#include <filesystem>
#include <string>

namespace content {

inline constexpr const char* kContentEnvironmentVariable = "RINGPAW_CONTENT";

// data/content.json of the source tree, as the build recorded it.
std::filesystem::path BuiltInContentPath();

// The content file an installed executable would read: ../share/ringpaw/content.json from
// the executable's directory.
std::filesystem::path InstalledContentPath(const std::filesystem::path& executable);

// The running program's own file, or empty where the system does not say.
std::filesystem::path RunningExecutable();

struct ContentLocation {
  std::filesystem::path path;
  // "given", "RINGPAW_CONTENT", "the installation" or "the build", for messages
  std::string origin;
};

// `explicitPath` wins when it is not empty; an empty or unset variable counts as absent. The
// installed copy counts only when that file exists. The chosen path is not checked further:
// the loader reports a missing or broken file with its name.
ContentLocation ResolveContentPath(const std::filesystem::path& explicitPath = {},
                                   const std::filesystem::path& executable = RunningExecutable());

}  // namespace content
