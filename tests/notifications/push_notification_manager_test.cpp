// The notification manager's own rules: its saved flag, the three reminders of every start, and
// the general facility with one pending reminder per type, the minimum delay and the clean-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/scene_parts.h"
#include "notifications/push_notification_manager.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::GameFixture;
using testsupport::PrintTo;

// Fixture with a manager built into the scene and awake, but with nothing scheduled yet: the fixed
// reminders come from Initialize, which a test calls itself when it needs them.
class NotificationManager : public GameFixture {
 protected:
  // The manager below has a default member initialiser, so it is already in the scene when this
  // body runs and the step wakes it.
  NotificationManager() {
    runner().Step();  // Awake and Start
  }

  // Gives null when the id is not pending. The pointer leads into the service's own list, so look
  // it up again after scheduling or cancelling instead of keeping it.
  const engine::ScheduledNotification* Pending(int id) {
    const auto& pending = notifications().pending;
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [id](const engine::ScheduledNotification& n) { return n.id == id; });
    return found == pending.end() ? nullptr : &*found;
  }
  std::vector<int> PendingIds() {
    std::vector<int> ids;
    for (const auto& n : notifications().pending) ids.push_back(n.id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // The delays are in seconds: 4 hours, 1 day and 3 days.
  PushNotificationManager& manager = content::BuildPushNotificationManager(
      scene(), {.firstNotiTime = 14400, .secondNotiTime = 86400, .thirdNotiTime = 259200});
};

TEST_F(NotificationManager, WakesAsTheOneInstanceAndInitialisesTheServiceWithoutHandlingReceived) {
  EXPECT_EQ(PushNotificationManager::instance.get(), &manager);
  ASSERT_TRUE(notifications().lastInit);
  EXPECT_FALSE(notifications().lastInit->handleReceivedNotifications);
  EXPECT_EQ(notifications().lastInit->firstNotificationId, 0);
  EXPECT_FALSE(notifications().lastInit->incrementalIds);

  auto& copy = scene().CreateGameObject("Copy").AddComponent<PushNotificationManager>();
  // Made before the step, since the plain reference to the copy must not be used once its object
  // is gone; this one then tests false.
  const engine::Ref<engine::GameObject> copyObject(&copy.gameObject());
  runner().Step();
  EXPECT_EQ(PushNotificationManager::instance.get(), &manager);
  EXPECT_FALSE(copyObject) << "the second copy removed itself";
}

TEST_F(NotificationManager, ScheduledTheThreeRemindersOfEveryStartFromNow) {
  manager.Initialize();
  ASSERT_EQ(PendingIds(), (std::vector<int>{2, 3, 4}));
  struct Expected {
    int id;
    const char* title;
    const char* text;
    double delay;
  };
  for (const Expected& e : {Expected{2, "Meow..", "Let's Play!", 14400},
                            Expected{3, "The Cats want to play!", "", 86400},
                            Expected{4, "Meow..", "Let's Play!", 259200}}) {
    const engine::ScheduledNotification& n = *Pending(e.id);
    EXPECT_EQ(n.title, e.title) << e.id;
    EXPECT_EQ(n.text, e.text) << e.id;
    EXPECT_EQ(n.delaySeconds, e.delay) << e.id;
    EXPECT_EQ(n.badgeNumber, 1) << e.id;
    EXPECT_EQ(n.profile, "") << e.id;
    EXPECT_EQ(n.repeatIntervalSeconds, 0.0) << e.id;
    EXPECT_FALSE(n.at) << e.id;
    EXPECT_EQ(n.scheduledOn, engine::DateTime(2026, 12, 22, 10, 0, 0)) << e.id;
  }

  // The next start, an hour later, moves all three: none of the first run's is left.
  engine::Clock::Advance(3600);
  // scheduledOn is the clock's time at scheduling, so 10:00 plus 3600 s must read 11:00 on all
  // three. The same ids are used again, so the list stays at three entries.
  manager.Initialize();
  ASSERT_EQ(PendingIds(), (std::vector<int>{2, 3, 4}));
  for (int id : {2, 3, 4})
    EXPECT_EQ(Pending(id)->scheduledOn, engine::DateTime(2026, 12, 22, 11, 0, 0)) << id;
}

struct RecordCase {
  const char* name;
  const char* stored;  // nullptr: no record
  int iosNotification;
};
class NotificationRecord : public NotificationManager,
                           public ::testing::WithParamInterface<RecordCase> {};

TEST_P(NotificationRecord, ReadsTheSavedFlag) {
  if (GetParam().stored) engine::PlayerPrefs::SetString("notification", GetParam().stored);
  engine::Log::Capture log;
  // 99 is in none of the rows, so finding it afterwards proves that the field was not written.
  manager.iosNotification = 99;
  manager.LoadData();
  if (!GetParam().stored) {
    EXPECT_EQ(manager.iosNotification, 99) << "a missing record changes nothing";
    EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "notification"));
  } else {
    EXPECT_EQ(manager.iosNotification, GetParam().iosNotification);
  }
}
// Empty pieces are dropped before the first is read, so ||7| gives 7. Text that is no number gives
// 0, and so does 99999999999, which lies beyond the 32-bit maximum of 2147483647: it is neither
// cut nor held at the limit.
INSTANTIATE_TEST_SUITE_P(
    Records, NotificationRecord,
    ::testing::Values(RecordCase{"Missing", nullptr, 0}, RecordCase{"One", "1|", 1},
                      RecordCase{"LeadingEmptyPieces", "||7|", 7},
                      RecordCase{"NotANumber", "yes|", 0},
                      RecordCase{"BeyondThirtyTwoBits", "99999999999|", 0}),
    testsupport::CaseName());

TEST_F(NotificationManager, SavesTheFlagAsTheNumberAndABar) {
  manager.SetIOSNotification(3);
  EXPECT_EQ(engine::PlayerPrefs::GetString("notification"), "3|");
  // Cleared so that the 3 read afterwards can come only from the record.
  manager.iosNotification = 0;
  manager.LoadData();
  EXPECT_EQ(manager.iosNotification, 3);
}

TEST_F(NotificationManager, SwitchesLocalAndPushNotificationsTogether) {
  manager.SetNotificationsEnabled(false);
  EXPECT_FALSE(manager.notificationsEnabled);
  EXPECT_FALSE(notifications().localEnabled);
  EXPECT_FALSE(notifications().pushEnabled);
  manager.SetNotificationsEnabled(true);
  EXPECT_TRUE(notifications().localEnabled);
  EXPECT_TRUE(notifications().pushEnabled);
}

TEST_F(NotificationManager, KeepsTheRegistrationIdTheServiceSends) {
  ASSERT_TRUE(notifications().onRegistrationId);
  notifications().onRegistrationId("fcm", "token-1");
  EXPECT_EQ(manager.pushProviderName, "fcm");
  EXPECT_EQ(manager.pushRegistrationId, "token-1");
}

TEST_F(NotificationManager, GeneralRemindersCarryTheTypesTextsAndIdsAboveTheFixedOnes) {
  // The arguments after the type are the delay, whether to check the minimum, and the repeat
  // interval, with times in seconds; a repeat of 0 means once. Ids are handed out in rising order
  // from kFirstGeneralId.
  const int mission = manager.AddScheduledNotification(NOTIFICATIONTYPE::MISSION, 60, true, 0);
  const int repeating = manager.AddScheduledNotification(NOTIFICATIONTYPE::SCHEDULE, 30, false, 3600);
  EXPECT_EQ(mission, PushNotificationManager::kFirstGeneralId);
  EXPECT_EQ(repeating, PushNotificationManager::kFirstGeneralId + 1);

  const engine::ScheduledNotification& m = *Pending(mission);
  EXPECT_EQ(m.title, "New event is on.");
  EXPECT_EQ(m.text, "Beat it for a prize!");
  EXPECT_EQ(m.delaySeconds, 60);
  EXPECT_EQ(m.repeatIntervalSeconds, 0.0);
  EXPECT_EQ(m.profile, "default");
  EXPECT_EQ(m.badgeNumber, -1);
  const engine::ScheduledNotification& r = *Pending(repeating);
  EXPECT_EQ(r.title, "Meow..");
  EXPECT_EQ(r.text, "Let's Play!");
  EXPECT_EQ(r.repeatIntervalSeconds, 3600.0);

  // Whatever the facility hands out, the game's fixed reminders stay as they are.
  manager.Initialize();
  for (int i = 0; i < 10; ++i) manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 60, false, 0);
  // The badge tells the two kinds apart: fixed reminders carry 1, general ones -1. A general
  // reminder that took over a fixed id would show here as -1.
  for (int id : {2, 3, 4}) EXPECT_EQ(Pending(id)->badgeNumber, 1) << id;
}

TEST_F(NotificationManager, ATypeWithoutTextsIsLoggedAndGoesOutWithItsName) {
  // With the table empty the type has no title or text. The reminder is still scheduled, with an
  // empty title and the type's name as its text.
  manager.notificationStrings.clear();
  engine::Log::Capture log;
  const int id = manager.AddScheduledNotification(NOTIFICATIONTYPE::NEW, 60, false, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kError, "Notification string id NEW not found"));
  ASSERT_NE(Pending(id), nullptr);
  EXPECT_EQ(Pending(id)->title, "");
  EXPECT_EQ(Pending(id)->text, "NEW");
}

struct MinimumCase {
  const char* name;
  int delay;
  bool check;
  bool scheduled;
};
class MinimumDelay : public NotificationManager,
                     public ::testing::WithParamInterface<MinimumCase> {};

TEST_P(MinimumDelay, RefusesAShorterDelayOnlyWhenAskedToCheck) {
  const MinimumCase& c = GetParam();
  // Both overloads must keep the same rule. Where the delay is accepted, the second reminder
  // replaces the first, as they share a type.
  for (bool withTexts : {false, true}) {
    const int id =
        withTexts ? manager.AddScheduledNotification(NOTIFICATIONTYPE::SCHEDULE, "t", "m", c.delay,
                                                     c.check, 0)
                  : manager.AddScheduledNotification(NOTIFICATIONTYPE::SCHEDULE, c.delay, c.check, 0);
    EXPECT_EQ(id >= 0, c.scheduled) << (withTexts ? "with texts" : "with the type's texts");
    if (!c.scheduled) {
      EXPECT_EQ(id, -1);
    }
  }
  if (!c.scheduled) {
    EXPECT_TRUE(notifications().pending.empty());
    EXPECT_TRUE(manager.notificationTimes.empty());
    EXPECT_EQ(manager.notificationsCount, PushNotificationManager::kFirstGeneralId)
        << "a refused reminder uses up no id";
  }
}
// The minimum is 10 s and is itself allowed: 9 is refused, 10 passes. Without the check even 9 is
// scheduled.
INSTANTIATE_TEST_SUITE_P(Delays, MinimumDelay,
                         ::testing::Values(MinimumCase{"NineSecondsChecked", 9, true, false},
                                           MinimumCase{"TenSecondsChecked", 10, true, true},
                                           MinimumCase{"NineSecondsUnchecked", 9, false, true},
                                           MinimumCase{"NegativeChecked", -5, true, false}),
                         testsupport::CaseName());

// notificationTimes goes by id and singleNotifications by type. The second call must drop the
// first id from the service and from the times, then point the type at the new id; a leftover
// would give two reminders of one type.
TEST_F(NotificationManager, ASecondReminderOfOneTypeCancelsTheFirst) {
  const int first = manager.AddScheduledNotification(NOTIFICATIONTYPE::SCHEDULE, 60, false, 0);
  const int second = manager.AddScheduledNotification(NOTIFICATIONTYPE::SCHEDULE, 120, false, 0);
  EXPECT_EQ(PendingIds(), std::vector<int>{second});
  EXPECT_EQ(manager.notificationTimes.count(first), 0u);
  EXPECT_EQ(manager.notificationTimes.at(second), 120.f);
  EXPECT_EQ(manager.singleNotifications.at(NOTIFICATIONTYPE::SCHEDULE), second);
}

TEST_F(NotificationManager, RemindersOfNoTypeNeverReplaceOneAnother) {
  const int a = manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 60, false, 0);
  const int b = manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 60, false, 0);
  EXPECT_EQ(PendingIds(), (std::vector<int>{a, b}));
  // NONE is not entered by type, so there is no earlier id to cancel and both calls keep their own
  // time entry.
  EXPECT_TRUE(manager.singleNotifications.empty());
  EXPECT_EQ(manager.notificationTimes.size(), 2u);
}

TEST_F(NotificationManager, RemovingByTypeCancelsItsReminderOrOnlyForgetsTheType) {
  const int mission = manager.AddScheduledNotification(NOTIFICATIONTYPE::MISSION, 60, false, 0);
  const int other = manager.AddScheduledNotification(NOTIFICATIONTYPE::SCHEDULE, 60, false, 0);

  manager.RemoveScheduledNotification(NOTIFICATIONTYPE::NEW);  // nothing pending of that type
  EXPECT_EQ(PendingIds(), (std::vector<int>{mission, other}));
  EXPECT_EQ(manager.notificationTimes.size(), 2u);
  // Asking for a type with nothing pending must not leave an entry for it behind.
  EXPECT_EQ(manager.singleNotifications.count(NOTIFICATIONTYPE::NEW), 0u);

  manager.RemoveScheduledNotification(NOTIFICATIONTYPE::MISSION);
  EXPECT_EQ(PendingIds(), std::vector<int>{other});
  EXPECT_EQ(manager.notificationTimes.count(mission), 0u);
  EXPECT_EQ(manager.singleNotifications.count(NOTIFICATIONTYPE::MISSION), 0u);

  manager.RemoveScheduledNotification(NOTIFICATIONTYPE::NONE);
  EXPECT_EQ(PendingIds(), std::vector<int>{other});
}

TEST_F(NotificationManager, RemovingByIdCancelsOnTheServiceAndKeepsTheBookkeeping) {
  const int id = manager.AddScheduledNotification(NOTIFICATIONTYPE::MISSION, 60, false, 0);
  // The overload for an id reaches only the service. The two maps keep the id, so an entry there
  // does not prove that the reminder is still pending.
  manager.RemoveScheduledNotification(id);
  EXPECT_TRUE(notifications().pending.empty());
  EXPECT_EQ(manager.notificationTimes.count(id), 1u);
  EXPECT_EQ(manager.singleNotifications.at(NOTIFICATIONTYPE::MISSION), id);
}

TEST_F(NotificationManager, CancellingAllEmptiesTheTimesButKeepsThePendingTypes) {
  manager.Initialize();
  const int id = manager.AddScheduledNotification(NOTIFICATIONTYPE::MISSION, 60, false, 0);
  // Clears the service's list and the times, but singleNotifications still names the old id. Read
  // what is pending from the service, not from that map.
  manager.CancelAllNotifications();
  EXPECT_TRUE(notifications().pending.empty()) << "the fixed reminders are cancelled too";
  EXPECT_TRUE(manager.notificationTimes.empty());
  EXPECT_EQ(manager.singleNotifications.at(NOTIFICATIONTYPE::MISSION), id);
}

TEST_F(NotificationManager, TheCleanUpCheckWaitsForTheEarliestReminderLessTheMinimum) {
  manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 60, false, 0);
  // The check is due at the delay less the 10 s minimum: 60 gives 50, 30 gives 20, and 90 would
  // give 80, which does not beat 20.
  EXPECT_EQ(manager.timeToNextCheckStart, 50);
  manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 30, false, 0);
  EXPECT_EQ(manager.timeToNextCheckStart, 20) << "an earlier reminder brings the check forward";
  manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 90, false, 0);
  EXPECT_EQ(manager.timeToNextCheckStart, 20) << "a later one leaves it";
  ASSERT_NE(manager.updateAction, nullptr);

  runner().RunFor(19.5);
  EXPECT_NE(manager.updateAction, nullptr) << "not before 20 s";
  EXPECT_GT(manager.nextNotificationCheckTimer, 19.f);
  // Brings the total to 20.5 s, past the due time, so the check has run, removed itself and put
  // its timer back to 0.
  runner().RunFor(1.0);
  EXPECT_EQ(manager.updateAction, nullptr);
  EXPECT_EQ(manager.nextNotificationCheckTimer, 0.f);
  EXPECT_EQ(manager.notificationTimes.size(), 3u) << "none within the window";
  EXPECT_EQ(manager.timeToNextCheckStart, 20) << "only the next scheduling arms it anew";
}

TEST_F(NotificationManager, TheCleanUpCheckCancelsRemindersWithinTheMinimumWindow) {
  // 11 s gives a check after 1 s; the 10 s reminder then brings it down to 0, so a single step is
  // enough to run it.
  const int later = manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 11, false, 0);
  EXPECT_EQ(manager.timeToNextCheckStart, 1);
  const int soon = manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 10, false, 0);
  EXPECT_EQ(manager.timeToNextCheckStart, 0) << "10 s less the 10 s minimum";
  runner().Step();
  EXPECT_EQ(manager.updateAction, nullptr);
  // The window includes its edge: 10 s goes, 11 s stays with its time unchanged.
  EXPECT_EQ(PendingIds(), std::vector<int>{later});
  EXPECT_EQ(manager.notificationTimes.count(soon), 0u);
  EXPECT_EQ(manager.notificationTimes.at(later), 11.f);
}

TEST_F(NotificationManager, ARunningCheckTimerCountsIntoTheNextTime) {
  manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 100, false, 0);
  runner().RunFor(5.5);
  // The first check is due at 100 - 10 = 90 s, so its timer is still running at 5.5 s when this
  // reminder arrives. Its 5 whole seconds are added to 100 and give 105, which keeps both times
  // counted from the timer's start.
  const int id = manager.AddScheduledNotification(NOTIFICATIONTYPE::NONE, 100, false, 0);
  EXPECT_EQ(manager.notificationTimes.at(id), 105.f) << "the timer's whole seconds are added";
}

}  // namespace
