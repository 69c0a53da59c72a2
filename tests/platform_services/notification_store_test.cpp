// The reminders kept in the saved data's file: a save from before they were kept opens and
// gains their tables, a file that is not ours is refused by them as by the preferences, and
// the desktop service keeps what the game schedules (one pending reminder per id).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "platform/notifications/notification_store.h"
#include "platform/notifications/stored_notification_service.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "platform_services/test_support.h"
#include "support/table_cases.h"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testsupport::PrintTo;

// Runs SQL on the file as another program (or an older game) would.
bool Exec(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, so this also builds the databases that the tests start
  // from.
  const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  // Runs after a failed open too, since SQLite can hand back a handle that still has to be
  // released.
  sqlite3_close(db);
  return ok;
}

// Builds the stored form directly, with an absolute trigger time instead of a delay. A
// repeatSeconds of 0 makes a one-off reminder.
StoredNotification Kept(int id, std::int64_t triggerUtc, std::int64_t repeatSeconds = 0,
                        std::string title = "") {
  StoredNotification n;
  n.id = id;
  n.triggerUtc = triggerUtc;
  n.repeatSeconds = repeatSeconds;
  n.title = std::move(title);
  return n;
}

// A reminder as the game hands it to the service, due after a delay (or at `at`).
ScheduledNotification Asked(int id, std::string title, double delaySeconds,
                            std::optional<DateTime> at = std::nullopt) {
  ScheduledNotification n;
  n.id = id;
  n.title = std::move(title);
  n.delaySeconds = delaySeconds;
  n.at = at;
  return n;
}

// Gives each test a folder of its own and captures the log for as long as the test runs.
class NotificationStoreTest : public ::testing::Test {
 protected:
  // The preferences and the clock are static, so the next test would inherit an open file and a
  // set time. This runs before dir_ is destroyed, so the file is closed by then.
  void TearDown() override {
    PlayerPrefs::Close();
    Clock::UseSystem();
  }
  std::filesystem::path File() const { return dir_.path() / "playerprefs.sqlite"; }

  TempDir dir_;
  Log::Capture log_;
};

TEST_F(NotificationStoreTest, ASaveFromBeforeRemindersOpensKeepsItsValuesAndGainsTheirTables) {
  // The store as it was written before reminders were kept: the prefs table alone.
  ASSERT_TRUE(Exec(File(),
                   "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                   "value NOT NULL) WITHOUT ROWID;"
                   "INSERT INTO prefs VALUES ('player', 2, 'Tiger|120|');"));
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetString("player"), "Tiger|120|");
  PlayerPrefs::SetString("cats", "a,1,0|");
  EXPECT_TRUE(PlayerPrefs::UnsavedReason().empty());

  std::string error;
  // Passing false only rules out making a new file. The missing tables are still added to this
  // one, while the preferences have it open on their own connection.
  auto store = NotificationStore::Open(File(), false, error);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(store->Schedule(Kept(2, 100, 0, "Meow..")));
  PlayerPrefs::Close();

  // Both live side by side after the next start.
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetString("cats"), "a,1,0|");
  ASSERT_EQ(store->All().size(), 1u);
  EXPECT_EQ(store->All()[0].title, "Meow..");
}

// A file the stores must refuse: the label shown when its case fails, and the SQL that builds it.
struct ForeignFile {
  const char* name;
  const char* sql;
};

TEST_F(NotificationStoreTest, AFileThatIsNotOursIsRefusedByTheRemindersAndLeftAsItIs) {
  // The second case has a reminders table but no prefs table, and the third has a usable prefs
  // table beside a wrong reminders table. Either fault alone is enough for both stores to refuse
  // the file.
  const ForeignFile cases[] = {
      {"another program's database", "CREATE TABLE scores (name TEXT, points INTEGER);"},
      {"reminders' tables without the prefs table",
       "CREATE TABLE notifications (id INTEGER PRIMARY KEY NOT NULL, trigger_utc INTEGER NOT "
       "NULL, repeat_seconds INTEGER NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, profile "
       "TEXT NOT NULL, badge INTEGER NOT NULL, delivered_utc INTEGER, shown_id INTEGER);"},
      {"a reminders table of other columns",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT "
       "NULL) WITHOUT ROWID; CREATE TABLE notifications (id INTEGER, message TEXT);"},
  };
  for (const ForeignFile& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the tables of one case would still be there for the next, and CREATE TABLE
    // would fail on a repeated name.
    std::filesystem::remove(File());
    ASSERT_TRUE(Exec(File(), c.sql));
    const std::string before = ReadFile(File());

    std::string error;
    // Leave to create the file, given by true, is not leave to add tables to a foreign one.
    EXPECT_FALSE(NotificationStore::Open(File(), true, error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the error looked for below comes from the service and not from the open
    // above.
    log_.Clear();
    StoredNotificationService service(File());
    EXPECT_FALSE(service.IsStored());
    EXPECT_TRUE(log_.Contains(LogLevel::kError, File().string()));
    service.Schedule(Asked(2, "Meow..", 60));  // kept in memory for the run
    EXPECT_FALSE(PlayerPrefs::Open(File())) << "the preferences refuse it too";
    PlayerPrefs::Close();
    // The bytes were read before the first attempt, so this covers the failed opens of both stores
    // and the Schedule call between them.
    EXPECT_EQ(ReadFile(File()), before);
  }
}

TEST_F(NotificationStoreTest, NoFileIsCreatedUnlessAsked) {
  std::string error;
  EXPECT_FALSE(NotificationStore::Open(File(), false, error));
  // A plain SQLite open would leave a new file behind, so the failed result alone would not be
  // enough.
  EXPECT_FALSE(std::filesystem::exists(File()));
}

// Adds a file that already exists and a clock set to 10:00 on a fixed day, so trigger times can be
// compared to the second.
class StoredServiceTest : public NotificationStoreTest {
 protected:
  StoredServiceTest() {
    // The file has to be there first, because AllKept and the tests open it with creation turned
    // off.
    PlayerPrefs::Open(File());
    Clock::Set(DateTime(2026, 12, 22, 10, 0, 0));
  }
  // Reads through a new connection, so it shows what reached the file and not what a service holds
  // in memory. A failed open gives an empty list as well, so an empty result means something only
  // where the file is known to open.
  std::vector<StoredNotification> AllKept() {
    std::string error;
    auto store = NotificationStore::Open(File(), false, error);
    return store ? store->All() : std::vector<StoredNotification>{};
  }
  // The given hour on the fixture's day, counted as UTC whatever offset the clock has.
  static std::int64_t Utc(int hour) { return DateTime(2026, 12, 22, hour, 0, 0).ToUnixSeconds(); }
};

TEST_F(StoredServiceTest, KeepsWhatTheGameSchedulesWithItsTriggerInUtc) {
  Clock::SetUtcOffset(3600);  // local time is an hour ahead of UTC
  {
    StoredNotificationService service(File());
    ASSERT_TRUE(service.IsStored());
    ScheduledNotification reminder = Asked(2, "Meow..", 7200);
    reminder.text = "Let's Play!";
    reminder.badgeNumber = 1;
    service.Schedule(reminder);
    // A time given as `at` is local: midnight on the 23rd, one hour ahead of UTC, is stored as
    // 23:00 on the 22nd.
    ScheduledNotification mission = Asked(5, "New event is on.", 0, DateTime(2026, 12, 23));
    mission.badgeNumber = -1;
    service.Schedule(mission);
    ScheduledNotification repeating = Asked(101, "t", 60);
    repeating.profile = "default";
    repeating.repeatIntervalSeconds = 3600;
    service.Schedule(repeating);
  }
  const std::vector<StoredNotification> kept = AllKept();  // after the game has ended
  // The indexes below rely on the order 2, 5, 101, which is both id order and the order of
  // scheduling. By trigger time 101 would come first, at 09:01 UTC, before 2 at 11:00 and 5 at
  // 23:00.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].id, 2);
  EXPECT_EQ(kept[0].triggerUtc, Utc(9) + 7200) << "10:00 local is 09:00 UTC";
  EXPECT_EQ(kept[0].body, "Let's Play!");
  EXPECT_EQ(kept[0].badge, 1);
  EXPECT_EQ(kept[0].repeatSeconds, 0);
  EXPECT_EQ(kept[1].triggerUtc, DateTime(2026, 12, 22, 23, 0, 0).ToUnixSeconds())
      << "midnight local";
  EXPECT_EQ(kept[1].badge, -1);
  EXPECT_EQ(kept[2].repeatSeconds, 3600);
  EXPECT_EQ(kept[2].profile, "default");
}

TEST_F(StoredServiceTest, AnIdScheduledAgainReplacesItsPendingReminder) {
  StoredNotificationService service(File());
  service.Schedule(Asked(2, "first", 60));
  std::string error;
  auto store = NotificationStore::Open(File(), false, error);
  ASSERT_TRUE(store);
  // The second Schedule has to meet a row already delivered, here at 11:00 with shown id 7,
  // because replacing it must also clear the delivery.
  ASSERT_TRUE(store->MarkDelivered(store->All()[0], Utc(11), 7));
  service.Schedule(Asked(2, "second", 120));
  const std::vector<StoredNotification> kept = store->All();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].title, "second");
  // The new delay counts from the clock's 10:00, so the reminder is due at 10:02, with nothing
  // left of the first one's 60 seconds.
  EXPECT_EQ(kept[0].triggerUtc, Utc(10) + 120);
  EXPECT_FALSE(kept[0].deliveredUtc) << "pending again";
}

TEST_F(StoredServiceTest, CancelsOneOrAllAndKeepsTheBadgeTheSwitchesAndTheHideRequest) {
  StoredNotificationService service(File());
  for (int id : {2, 3, 4}) service.Schedule(Asked(id, "", 60));
  service.Cancel(3);
  // Two rows left here also prove that AllKept can open the file, so the empty list after
  // CancelAll is a real one.
  ASSERT_EQ(AllKept().size(), 2u);
  service.CancelAll();
  EXPECT_TRUE(AllKept().empty());

  service.SetBadgeNumber(0);
  service.SetLocalNotificationsEnabled(false);
  service.SetPushNotificationsEnabled(false);
  service.HideAllShown();
  std::string error;
  auto store = NotificationStore::Open(File(), false, error);
  ASSERT_TRUE(store);
  // Each second argument differs from the value expected, 9 against 0 for the badge, so a State
  // call that merely handed it back would fail.
  EXPECT_EQ(store->State(NotificationStore::kBadge, 9), 0);
  EXPECT_EQ(store->State(NotificationStore::kLocalEnabled, 1), 0);
  EXPECT_EQ(store->State(NotificationStore::kPushEnabled, 1), 0);
  EXPECT_EQ(store->State(NotificationStore::kHideShown, 0), 1);
}

struct RepeatCase {
  const char* name;
  std::int64_t now;  // seconds after the first trigger
  // Counted from the first trigger as well, not from now.
  std::int64_t next;
};
class RepeatingReminder : public StoredServiceTest,
                          public ::testing::WithParamInterface<RepeatCase> {};

// The next trigger is the first multiple of the interval strictly after the delivery. With a first
// trigger at 1000 and an interval of 600, a delivery at 3500 skips 1600, 2200, 2800 and 3400 and
// moves on to 4000. A delivery at exactly 1600 gives 2200, not 1600.
TEST_P(RepeatingReminder, MovesToItsFirstTimeAfterTheDelivery) {
  std::string error;
  auto store = NotificationStore::Open(File(), false, error);
  ASSERT_TRUE(store);
  const StoredNotification every = Kept(9, 1000, 600);
  ASSERT_TRUE(store->Schedule(every));
  ASSERT_TRUE(store->MarkDelivered(every, 1000 + GetParam().now, 3));
  const StoredNotification after = store->All().at(0);
  EXPECT_EQ(after.triggerUtc, 1000 + GetParam().next);
  EXPECT_FALSE(after.deliveredUtc) << "a repeating reminder stays pending";
  EXPECT_TRUE(store->Due(1000 + GetParam().now).empty()) << "shown once for this time";
}
INSTANTIATE_TEST_SUITE_P(Delays, RepeatingReminder,
                         ::testing::Values(RepeatCase{"OnTime", 0, 600},
                                           RepeatCase{"ALittleLate", 599, 600},
                                           RepeatCase{"ExactlyOneIntervalLate", 600, 1200},
                                           RepeatCase{"SeveralIntervalsMissed", 2500, 3000}),
                         testsupport::CaseName());

TEST_F(StoredServiceTest, AOneOffReminderIsDueUntilDeliveredAndNeverAfter) {
  std::string error;
  auto store = NotificationStore::Open(File(), false, error);
  ASSERT_TRUE(store);
  const StoredNotification once = Kept(2, 1000);
  ASSERT_TRUE(store->Schedule(once));
  // The trigger second itself counts as due: nothing at 999, one reminder at 1000.
  EXPECT_TRUE(store->Due(999).empty());
  ASSERT_EQ(store->Due(1000).size(), 1u);
  ASSERT_TRUE(store->MarkDelivered(once, 1005, 4));
  EXPECT_TRUE(store->Due(5000).empty());
  // The delivered row stays in the table with the id it was shown under, here 4, until ForgetShown
  // removes it. Due has to skip such rows in the meantime.
  EXPECT_EQ(store->All().at(0).shownId, 4u);
  ASSERT_TRUE(store->ForgetShown());
  EXPECT_TRUE(store->All().empty()) << "a delivered reminder goes once hidden";
}

}  // namespace
}  // namespace engine
