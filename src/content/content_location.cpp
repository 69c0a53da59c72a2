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

ContentLocation ResolveContentPath(const std::filesystem::path& explicitPath) {
  if (!explicitPath.empty()) return {explicitPath, "given"};
  const char* fromEnvironment = std::getenv(kContentEnvironmentVariable);
  if (fromEnvironment && *fromEnvironment) return {fromEnvironment, kContentEnvironmentVariable};
  return {BuiltInContentPath(), "the build"};
}

}  // namespace content
