#pragma once
// Where the game finds its content file: an explicit path wins, then the RINGPAW_CONTENT
// environment variable, then data/content.json of the source tree the game was built from,
// so `ringpaw` starts from any working directory.
#include <filesystem>
#include <string>

namespace content {

inline constexpr const char* kContentEnvironmentVariable = "RINGPAW_CONTENT";

// data/content.json of the source tree, as the build recorded it.
std::filesystem::path BuiltInContentPath();

struct ContentLocation {
  std::filesystem::path path;
  std::string origin;  // "given", "RINGPAW_CONTENT" or "the build", for messages
};

// `explicitPath` wins when it is not empty; an empty or unset variable counts as absent. The
// path is not checked here: the loader reports a missing file with its name.
ContentLocation ResolveContentPath(const std::filesystem::path& explicitPath = {});

}  // namespace content
