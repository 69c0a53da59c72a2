// Files written for the user land whole or not at all, and a symlink at the target is
// replaced rather than written through.
#include "platform/services/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform_services/test_support.h"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Counts the folder's direct entries, hidden ones included, so a leftover temporary file shows up
// whatever its name.
std::size_t EntriesIn(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(OutputFile, IsWrittenWholeAndReplacesWhatWasThere) {
  TempDir dir;
  const std::filesystem::path target = dir.path() / "figures.json";
  std::string error;
  ASSERT_TRUE(WriteOutputFile(target, "first", &error)) << error;
  // The length is given because the text holds a zero byte; without it the string would end after
  // "se" and the test would not notice a writer that stops there.
  ASSERT_TRUE(WriteOutputFile(target, std::string("se\0cond", 7), &error)) << error;
  EXPECT_EQ(ReadFile(target), std::string("se\0cond", 7));
  EXPECT_EQ(EntriesIn(dir.path()), 1u) << "no temporary file is left behind";
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: the owner may write, everyone
  // may read.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(OutputFile, ASymlinkAtTheTargetIsReplacedNotWrittenThrough) {
  TempDir dir;
  const std::filesystem::path victim = dir.path() / "victim.txt";
  const std::filesystem::path missing = dir.path() / "not-there.txt";
  WriteFile(victim, "keep me");
  const std::filesystem::path toVictim = dir.path() / "shot.png";
  const std::filesystem::path toMissing = dir.path() / "figures.json";
  // One link leads to an existing file and the other to nothing. Writing through the first would
  // change victim.txt, and through the second would create not-there.txt.
  std::filesystem::create_symlink(victim, toVictim);
  std::filesystem::create_symlink(missing, toMissing);

  std::string error;
  EXPECT_TRUE(CanWriteOutputFile(toMissing, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(missing)) << "checking creates nothing through the link";
  for (const auto& link : {toVictim, toMissing}) {
    ASSERT_TRUE(WriteOutputFile(link, "new", &error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(link), "new");
  }
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(OutputFile, ARelativePathIsRelativeToTheWorkingDirectory) {
  TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::string error;
  const bool written = WriteOutputFile("relative.txt", "here", &error);
  // The working directory belongs to the whole process, so it goes back before the assertion,
  // which could otherwise leave the test early while still inside a folder about to be removed.
  std::filesystem::current_path(before);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(ReadFile(dir.path() / "relative.txt"), "here");
}

TEST(OutputFile, APathThatCannotBeWrittenIsRefusedByName) {
  TempDir dir;
  const std::filesystem::path folderTarget = dir.path() / "a-folder";
  std::filesystem::create_directories(folderTarget);
  const std::filesystem::path noFolder = dir.path() / "no" / "such" / "file.png";
  // A missing parent folder, a target that is itself a folder, and a path ending in a separator,
  // which has no file name.
  for (const auto& target : {noFolder, folderTarget, dir.path() / ""}) {
    SCOPED_TRACE(target.string());
    std::string error;
    EXPECT_FALSE(CanWriteOutputFile(target, &error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    // Emptied so that WriteOutputFile has to name the path itself and cannot pass on the message
    // left by the check.
    error.clear();
    EXPECT_FALSE(WriteOutputFile(target, "x", &error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
  // Only a-folder remains: neither the missing parents nor a temporary file were created.
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace engine
