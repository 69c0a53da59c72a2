#pragma once
// Files the tools write for the user (screenshots, figures): written whole to a temporary file
// beside the target and renamed over it, so a reader never sees half a file, a failed write
// leaves what was there, and a symlink at the target is replaced, never written through.
// A relative path is relative to the working directory.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False with the reason in `error` (naming the file) when it could not be written.
bool WriteOutputFile(const std::filesystem::path& target, std::string_view bytes,
                     std::string* error);

// Whether a file could be written there now (its folder exists and takes new files), without
// touching the target: for refusing a bad path before a long run.
bool CanWriteOutputFile(const std::filesystem::path& target, std::string* error);

}  // namespace engine
