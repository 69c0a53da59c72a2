/*
 * Puts a block of bytes at a path by filling a temporary file in the same folder and renaming it
 * over the target. CanWriteOutputFile tries the first step alone, creating and removing such a
 * file. Both report failure through Refuse.
 */
#include "platform/services/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// A bare file name has no parent, so it maps to the working directory. The temporary must share
// the target's folder because rename cannot cross file systems.
std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// Always returns false, so callers can return its result directly; a null error pointer skips the
// message.
bool Refuse(const std::filesystem::path& target, const std::string& why, std::string* error) {
  if (error) *error = "cannot write " + target.string() + ": " + why;
  return false;
}

// A new, empty, private file beside the target; -1 with errno set when none can be made.
int MakeTemporary(const std::filesystem::path& target, std::string* name) {
  *name = (FolderOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
  // Overwrites the X's in the string itself, so the caller's name then holds the real path for
  // rename and unlink.
  return ::mkostemp(name->data(), O_CLOEXEC);
}

}  // namespace

bool WriteOutputFile(const std::filesystem::path& target, std::string_view bytes,
                     std::string* error) {
  if (target.filename().empty()) return Refuse(target, "the path names no file", error);
  std::string temporary;
  const int fd = MakeTemporary(target, &temporary);
  if (fd < 0) return Refuse(target, std::strerror(errno), error);
  std::size_t written = 0;
  int failure = 0;
  while (written < bytes.size() && failure == 0) {
    // A write may take only part of the bytes, so the loop resumes at the count reached. A result
    // of 0 counts as an I/O error, or the loop might never end.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failure = n < 0 ? errno : EIO;
    else written += static_cast<std::size_t>(n);
  }
  // mkostemp makes the file private; an output is for the user's other programs too.
  if (failure == 0 && ::fchmod(fd, 0644) != 0) failure = errno;
  // Flushed before the rename, so that after a crash the target's name does not point at contents
  // that never reached the disk.
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  // Closes even after a failure, but keeps the first error as the one reported.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  // rename replaces whatever the target is, a symlink included, without following it.
  if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    return Refuse(target, std::strerror(failure), error);
  }
  return true;
}

bool CanWriteOutputFile(const std::filesystem::path& target, std::string* error) {
  if (target.filename().empty()) return Refuse(target, "the path names no file", error);
  std::error_code ec;
  // Looks at the link itself, so a symlink to a folder passes, as rename would replace it.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(target, ec)))
    return Refuse(target, "it is a folder", error);
  std::string temporary;
  const int fd = MakeTemporary(target, &temporary);
  if (fd < 0) return Refuse(target, std::strerror(errno), error);
  ::close(fd);
  ::unlink(temporary.c_str());
  return true;
}

}  // namespace engine
