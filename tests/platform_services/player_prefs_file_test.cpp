// The store on a real SQLite file: what survives, and what happens when the file will not
// cooperate. SQLite is used directly here to look at the file behind the store's back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "platform_services/test_support.h"

namespace engine {
namespace {

using testing_support::ChildChecks;
using testing_support::ChildOptions;
using testing_support::ChildResult;
using testing_support::ReadFile;
using testing_support::RunInChild;
using testing_support::TempDir;
using testing_support::WriteFile;

// A second connection to the file, as another process would have.
class Outside {
 public:
  explicit Outside(const std::filesystem::path& file) {
    // Without SQLITE_OPEN_CREATE a missing file is not made, so it has to exist before an Outside
    // is built.
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  // Closing also gives up any lock the connection holds, which a test can use to end a lock at a
  // chosen moment.
  ~Outside() { sqlite3_close(db_); }
  // A copy would close the same handle a second time.
  Outside(const Outside&) = delete;
  Outside& operator=(const Outside&) = delete;

  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == 0; }
  // Returns the first column of the first row. No value means that the query failed or found no
  // row, while an SQL NULL gives an empty string. SQLite turns numbers into text, so an integer 5
  // compares equal to "5".
  std::optional<std::string> Text(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::optional<std::string> result;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      // The text belongs to the statement, so it is copied before the statement is finalized.
      result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    // Also reached when the prepare failed, as finalizing a null statement does nothing. A
    // statement left open would keep sqlite3_close from closing the connection.
    sqlite3_finalize(statement);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

class PlayerPrefsFileTest : public ::testing::Test {
 protected:
  // Both calls undo static state that would otherwise reach the next test, and the store lets go
  // of its file before dir_ is destroyed.
  void TearDown() override {
    PlayerPrefs::Close();
    Application::SetDataDirectory({});
  }
  // The extra folder is missing until someone makes it, and removing it clears SQLite's side files
  // together with the database.
  std::filesystem::path File() const { return dir_.path() / "saves" / "playerprefs.sqlite"; }

  TempDir dir_;
  Log::Capture log_;
};

TEST_F(PlayerPrefsFileTest, ValuesSurviveClosingAndOpeningAgain) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));  // the folder does not exist yet
  PlayerPrefs::SetString("player", "Tiger|120|2|350.5|3|17|4|2024-03-05 20:05:09|");
  // The key would break a statement built by joining strings, and the value has a zero byte in the
  // middle, so both have to be bound with their lengths.
  PlayerPrefs::SetString("it's'); DROP TABLE prefs; --", std::string("a\0b", 3));
  // The largest 32-bit int; passing through a float on its way to the file would round it to
  // 2147483648.
  PlayerPrefs::SetInt("coins", 2147483647);
  PlayerPrefs::SetFloat("volume", 0.1f);
  PlayerPrefs::SetString("gone", "x");
  PlayerPrefs::DeleteKey("gone");
  PlayerPrefs::Close();

  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetString("player"), "Tiger|120|2|350.5|3|17|4|2024-03-05 20:05:09|");
  EXPECT_EQ(PlayerPrefs::GetString("it's'); DROP TABLE prefs; --"), std::string("a\0b", 3));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2147483647);
  // Exact equality is fair here: SQLite keeps a REAL as a double, which holds every float value
  // without rounding.
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  // The player, the quoted key, coins and volume; the deleted key must not come back as an empty
  // entry.
  EXPECT_EQ(PlayerPrefs::Keys().size(), 4u);
  EXPECT_EQ(log_.Count(LogLevel::kError), 0u);
}

TEST_F(PlayerPrefsFileTest, TheFileIsInWalModeAndEverySetIsAlreadyInIt) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::SetString("player", "Tiger|");
  // Still open, never saved explicitly: another connection already sees the committed row.
  Outside outside(File());
  // The journal mode is stored in the file, so a second connection can read what the store chose.
  EXPECT_EQ(outside.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(outside.Text("SELECT value FROM prefs WHERE key = 'player'"), "Tiger|");
}

TEST_F(PlayerPrefsFileTest, ReadsComeFromMemoryNotFromTheFile) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::SetString("player", "Tiger|");
  Outside outside(File());
  // That this succeeds also shows that the store holds no write lock between its own calls.
  ASSERT_TRUE(outside.Exec("UPDATE prefs SET value = 'changed' WHERE key = 'player'"));
  EXPECT_EQ(PlayerPrefs::GetString("player"), "Tiger|");
}

TEST_F(PlayerPrefsFileTest, OpenDefaultUsesTheDataDirectory) {
  Application::SetDataDirectory(dir_.path() / "data");
  EXPECT_EQ(PlayerPrefs::DefaultFile().parent_path(), dir_.path() / "data");
  ASSERT_TRUE(PlayerPrefs::OpenDefault());
  PlayerPrefs::SetInt("coins", 3);
  // The file exists while the store is still open, so it was not left for Close to create.
  EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::DefaultFile()));
}

TEST_F(PlayerPrefsFileTest, AProcessKilledRightAfterAChangeHasSavedIt) {
  // before runs in this process, change in a child that is then killed, and expect back here on
  // what the child left in the file.
  struct Case {
    const char* name;
    std::function<void()> before;  // done and closed cleanly first
    std::function<void()> change;  // the last call before SIGKILL
    std::function<void()> expect;  // checked after opening the file again
  };
  const Case cases[] = {
      {"first string", [] {}, [] { PlayerPrefs::SetString("player", "Tiger|120|"); },
       [] { EXPECT_EQ(PlayerPrefs::GetString("player"), "Tiger|120|"); }},
      {"overwritten string", [] { PlayerPrefs::SetString("player", "old|"); },
       [] { PlayerPrefs::SetString("player", "new|"); },
       [] { EXPECT_EQ(PlayerPrefs::GetString("player"), "new|"); }},
      {"int and float", [] {},
       [] {
         PlayerPrefs::SetInt("coins", 77);
         PlayerPrefs::SetFloat("volume", 0.5f);
       },
       [] {
         EXPECT_EQ(PlayerPrefs::GetInt("coins"), 77);
         EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
       }},
      {"deleted key",
       [] {
         PlayerPrefs::SetString("cats", "a|");
         PlayerPrefs::SetString("lastcat", "a");
       },
       [] { PlayerPrefs::DeleteKey("cats"); },
       [] {
         EXPECT_FALSE(PlayerPrefs::HasKey("cats"));
         EXPECT_EQ(PlayerPrefs::GetString("lastcat"), "a");
       }},
      {"deleted everything", [] { PlayerPrefs::SetString("player", "x|"); },
       [] { PlayerPrefs::DeleteAll(); }, [] { EXPECT_TRUE(PlayerPrefs::Keys().empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole folder goes, because a write-ahead log left by the last killed child must not sit
    // beside a new database.
    std::filesystem::remove_all(File().parent_path());
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    c.before();
    PlayerPrefs::Close();

    // SQLite connections must not cross a fork: the child opens its own.
    const ChildResult child = RunInChild(
        [&] {
          // A failed expectation inside the child would be lost with it, so problems travel back
          // as text, and an empty report means none.
          if (!PlayerPrefs::Open(File())) return std::string("child could not open the file");
          c.change();
          return std::string();
        },
        ChildOptions{.killAfterBody = true});
    EXPECT_EQ(child.report, "");
    // Death by SIGKILL rules out a normal exit, so no destructor or exit handler can have done the
    // saving.
    ASSERT_EQ(child.signalNumber, SIGKILL);

    ASSERT_TRUE(PlayerPrefs::Open(File()));
    c.expect();
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsFileTest, AFailedWriteIsLoggedKeptAndSavedByTheNextWriteThatWorks) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::SetString("old", "x");
  {
    // Another process holds the write lock for longer than the store waits.
    Outside outside(File());
    // Takes the write lock at once and keeps it until the ROLLBACK, so both changes below run into
    // it.
    ASSERT_TRUE(outside.Exec("BEGIN EXCLUSIVE"));
    PlayerPrefs::SetString("player", "Tiger|");
    PlayerPrefs::DeleteKey("old");
    EXPECT_TRUE(log_.Contains(LogLevel::kError, "\"player\""));
    EXPECT_TRUE(log_.Contains(LogLevel::kError, "\"old\""));
    EXPECT_TRUE(log_.Contains(LogLevel::kError, "locked"));
    // The change counts in memory even though its write failed, so the game goes on with the new
    // values.
    EXPECT_EQ(PlayerPrefs::GetString("player"), "Tiger|");
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_NE(PlayerPrefs::UnsavedReason().find("locked"), std::string::npos)
        << PlayerPrefs::UnsavedReason();
    ASSERT_TRUE(outside.Exec("ROLLBACK"));
  }
  // Cleared so that the count below covers the next write alone.
  log_.Clear();
  // This one call has to save three changes: the new coins, the player string that failed, and the
  // deletion of old, which no longer has a value in memory to remind the store of it.
  PlayerPrefs::SetInt("coins", 5);
  EXPECT_EQ(log_.Count(LogLevel::kError), 0u);
  EXPECT_EQ(PlayerPrefs::UnsavedReason(), "");
  PlayerPrefs::Close();

  // Opening again reads from the file, so the checks below cannot be met by values left in memory.
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetString("player"), "Tiger|");
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("old"));
}

TEST_F(PlayerPrefsFileTest, TheRetryAfterAFailedWriteKeepsRowsAnotherProcessWrote) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  // Saved before the lock is taken, so mine is not among the changes that wait for a retry, unlike
  // player and the deletion of gone.
  PlayerPrefs::SetString("mine", "a");
  PlayerPrefs::SetString("gone", "x");
  Outside outside(File());
  ASSERT_TRUE(outside.Exec("BEGIN EXCLUSIVE"));
  PlayerPrefs::SetString("player", "Tiger|");
  PlayerPrefs::DeleteKey("gone");
  ASSERT_TRUE(outside.Exec("ROLLBACK"));
  // Another copy of the game (or a tool) writes while this one is behind.
  ASSERT_TRUE(outside.Exec("INSERT INTO prefs VALUES ('theirs', 2, 'b')"));
  // A retry that rewrote everything in memory would put "a" back over this, and one that emptied
  // the table first would lose the row inserted above.
  ASSERT_TRUE(outside.Exec("UPDATE prefs SET value = 'changed' WHERE key = 'mine'"));

  PlayerPrefs::SetInt("coins", 5);
  EXPECT_EQ(PlayerPrefs::UnsavedReason(), "");
  EXPECT_EQ(outside.Text("SELECT value FROM prefs WHERE key = 'theirs'"), "b");
  // A key this process did not change since its last saved write is not written again.
  EXPECT_EQ(outside.Text("SELECT value FROM prefs WHERE key = 'mine'"), "changed");
  EXPECT_EQ(outside.Text("SELECT value FROM prefs WHERE key = 'player'"), "Tiger|");
  EXPECT_EQ(outside.Text("SELECT value FROM prefs WHERE key = 'coins'"), "5");
  // A count gives a row even when nothing matches, so "0" can be told apart from a failed query,
  // which would give no value.
  EXPECT_EQ(outside.Text("SELECT count(*) FROM prefs WHERE key = 'gone'"), "0");
}

TEST_F(PlayerPrefsFileTest, AFileThatCanOnlyBeReadStillShowsWhatItsLogHolds) {
  // A run killed after its sets leaves them in the write-ahead log, not yet in the file.
  const auto killAfterSaving = [this] {
    std::filesystem::remove_all(File().parent_path());
    // Closing the last connection cleanly would move the log into the database and delete it, so
    // the child has to die with the store open.
    const ChildResult child = RunInChild(
        [&] {
          if (!PlayerPrefs::Open(File())) return std::string("child could not open the file");
          PlayerPrefs::SetString("player", "Tiger|120|");
          PlayerPrefs::SetInt("coins", 42);
          return std::string();
        },
        ChildOptions{.killAfterBody = true});
    EXPECT_EQ(child.report, "");
    std::filesystem::path log = File();
    // Appends to the file name itself, where / would add a folder level: playerprefs.sqlite-wal.
    log += "-wal";
    EXPECT_GT(std::filesystem::file_size(log), 0u) << "the sets should still be in the log";
  };

  {
    SCOPED_TRACE("read-only folder and files");
    killAfterSaving();
    const std::filesystem::path folder = File().parent_path();
    const ChildResult child = RunInChild(
        [&] {
          ChildChecks checks;
          for (const auto& entry : std::filesystem::directory_iterator(folder))
            ::chmod(entry.path().c_str(), 0444);
          ::chmod(folder.c_str(), 0555);
          // Joins the contents of everything in the folder, so a change to the log counts as much
          // as one to the database.
          std::string bytesBefore;
          for (const auto& entry : std::filesystem::directory_iterator(folder))
            bytesBefore += ReadFile(entry.path());
          // A false result means that changes will not be saved, not that nothing was read: the
          // values below are still there.
          checks.Check(!PlayerPrefs::Open(File()), "Open should report that nothing is saved");
          checks.Check(PlayerPrefs::GetString("player") == "Tiger|120|",
                       "the string in the log should be read");
          checks.Check(PlayerPrefs::GetInt("coins") == 42, "the int in the log should be read");
          PlayerPrefs::Close();
          std::string bytesAfter;
          for (const auto& entry : std::filesystem::directory_iterator(folder))
            bytesAfter += ReadFile(entry.path());
          checks.Check(bytesAfter == bytesBefore, "the files should be unchanged");
          return checks.failures();
        },
        ChildOptions{.unprivileged = true});
    EXPECT_EQ(child.report, "");
    EXPECT_EQ(child.exitCode, 0);
  }
  {
    SCOPED_TRACE("another process holds the file locked at start-up, then lets go");
    killAfterSaving();
    // Held by pointer so that the connection can be closed in the middle of the test.
    auto outside = std::make_unique<Outside>(File());
    // With this locking mode the connection keeps its lock after the COMMIT and gives it up only
    // on closing. An ordinary transaction would commit the row and release the lock before the
    // store opens.
    ASSERT_TRUE(outside->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                              "INSERT INTO prefs VALUES ('theirs', 2, 'b'); COMMIT"));
    log_.Clear();
    EXPECT_FALSE(PlayerPrefs::Open(File()));
    EXPECT_TRUE(log_.Contains(LogLevel::kError, File().string()));
    EXPECT_EQ(PlayerPrefs::GetString("player"), "Tiger|120|");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);

    // Fails while the lock is held and has to wait in memory, on top of the values read at
    // start-up.
    PlayerPrefs::SetString("during", "lock");
    EXPECT_NE(PlayerPrefs::UnsavedReason(), "");
    outside.reset();  // the lock goes with the other process
    log_.Clear();
    // The first write after the lock has gone saves both keys, and the store counts as saving
    // again without another Open.
    PlayerPrefs::SetString("after", "lock");
    EXPECT_EQ(PlayerPrefs::UnsavedReason(), "");
    EXPECT_TRUE(PlayerPrefs::IsSaving());
    EXPECT_EQ(log_.Count(LogLevel::kError), 0u);
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(File()));
    EXPECT_EQ(PlayerPrefs::GetString("during"), "lock");
    EXPECT_EQ(PlayerPrefs::GetString("after"), "lock");
    // The other process's row, committed before the store opened, has survived the catch-up write.
    EXPECT_EQ(PlayerPrefs::GetString("theirs"), "b");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
  }
}

TEST_F(PlayerPrefsFileTest, AReadOnlyFolderIsReportedAndTheGameRunsOnMemory) {
  struct Case {
    const char* name;
    bool savedBefore;  // a file with a record already exists when the folder turns read-only
  };
  for (const Case& c : {Case{"first run in a read-only folder", false},
                        Case{"saved file in a folder made read-only", true}}) {
    SCOPED_TRACE(c.name);
    // Each case needs a folder of its own, since the child leaves the one it used read-only.
    const std::filesystem::path folder = dir_.path() / (c.savedBefore ? "saved" : "fresh");
    const std::filesystem::path file = folder / "playerprefs.sqlite";
    // As root nothing is read-only; the child runs as an ordinary user.
    const ChildResult child = RunInChild(
        [&] {
          ChildChecks checks;
          // Made by the child, so that it belongs to the user the child runs as, who may then
          // change its mode.
          std::filesystem::create_directories(folder);
          if (c.savedBefore) {
            checks.Check(PlayerPrefs::Open(file), "the first open should save");
            PlayerPrefs::SetString("cats", "a,1,0|");
            PlayerPrefs::Close();
            ::chmod(file.c_str(), 0444);
          }
          ::chmod(folder.c_str(), 0555);
          const std::string bytesBefore = ReadFile(file);

          // Begun after the first open, so it holds only lines from the open that should fail
          // onwards.
          Log::Capture log;
          checks.Check(!PlayerPrefs::Open(file), "Open should report that nothing is saved");
          checks.Check(log.Contains(LogLevel::kError, file.string()),
                       "the open error should name the file");
          PlayerPrefs::SetString("player", "Tiger|");
          checks.Check(PlayerPrefs::GetString("player") == "Tiger|",
                       "the value should be readable from memory");
          // Only the second case has an earlier record to read and a database file whose refusal
          // carries SQLite's own wording.
          if (c.savedBefore) {
            checks.Check(PlayerPrefs::GetString("cats") == "a,1,0|",
                         "the saved record should have been read");
            checks.Check(log.Contains(LogLevel::kError, "\"player\"") &&
                             log.Contains(LogLevel::kError, "readonly"),
                         "the failed write should be logged with its key and SQLite's reason");
          }
          PlayerPrefs::Close();
          // Compared after Close, so that anything written while closing would be noticed as well.
          checks.Check(ReadFile(file) == bytesBefore, "the file should be unchanged");
          return checks.failures();
        },
        ChildOptions{.unprivileged = true});
    EXPECT_EQ(child.report, "");
    EXPECT_EQ(child.exitCode, 0);
  }
}

TEST_F(PlayerPrefsFileTest, AnUnusableFileIsReportedLeftAloneAndTheGameRunsOnMemory) {
  struct Case {
    const char* name;
    // Turns the empty file at the given path into one that the store has to refuse.
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"not a database",
       [](const std::filesystem::path& file) {
         std::string junk;
         while (junk.size() < 8192) junk += "this is not a database, just some text\n";
         WriteFile(file, junk);
       }},
      {"damaged table page",
       [](const std::filesystem::path& file) {
         PlayerPrefs::Open(file);
         PlayerPrefs::SetString("player", "Tiger|");
         PlayerPrefs::SetString("cats", "a,1,0|");
         // A clean close moves the log into the database, so the bytes read next include the
         // table's page.
         PlayerPrefs::Close();
         std::string bytes = ReadFile(file);
         // Two pages of 4096 bytes are needed, because the second one, starting at offset 4096, is
         // about to be damaged.
         ASSERT_GE(bytes.size(), 8192u);
         // Page 2 is the table's root; a garbage page header makes it unreadable.
         for (std::size_t i = 4096; i < 4196; ++i) bytes[i] = '\xff';
         WriteFile(file, bytes);
       }},
      {"another program's database",
       [](const std::filesystem::path& file) {
         Outside outside(file);
         ASSERT_TRUE(outside.Exec("CREATE TABLE scores (name TEXT, points INTEGER);"
                                  "INSERT INTO scores VALUES ('a', 3)"));
       }},
      {"another program's table of that name",
       [](const std::filesystem::path& file) {
         Outside outside(file);
         // The table has the right name but none of the store's columns, so finding a prefs table
         // is not enough to accept a file.
         ASSERT_TRUE(
             outside.Exec("CREATE TABLE prefs (name TEXT, data BLOB);"
                          "INSERT INTO prefs VALUES ('a', x'00')"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(File().parent_path());
    std::filesystem::create_directories(File().parent_path());
    // Outside does not create files, and SQLite takes an empty one as a new database.
    WriteFile(File(), "");
    c.make(File());
    const std::string bytesBefore = ReadFile(File());
    // Cleared after make, which in one case uses the store itself, so the count below belongs to
    // the failing open.
    log_.Clear();

    EXPECT_FALSE(PlayerPrefs::Open(File()));
    // Exactly one error: the fault is reported once and not again for each step of the open.
    EXPECT_EQ(log_.Count(LogLevel::kError), 1u);
    EXPECT_TRUE(log_.Contains(LogLevel::kError, File().string()));
    EXPECT_FALSE(PlayerPrefs::IsSaving());
    PlayerPrefs::SetString("player", "Lion|");
    EXPECT_EQ(PlayerPrefs::GetString("player"), "Lion|");
    // Closed before the comparison, so that a late write of the "Lion|" value would show up in the
    // bytes.
    PlayerPrefs::Close();
    EXPECT_EQ(ReadFile(File()), bytesBefore) << "the file must be left as it was";
  }
}

}  // namespace
}  // namespace engine
