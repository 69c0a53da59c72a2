// The start-up schedules the reminders: the new-cat one only on a very first start, the three
// of every start last of the managers, all on the shared notification service.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/scene_parts.h"
#include "notifications/push_notification_manager.h"
#include "platform/services/player_prefs.h"
#include "support/game_fixture.h"
#include "support/roster_scene.h"

namespace {

class RemindersAtStart : public testsupport::GameFixture {
 protected:
  void Start() {
    built = testsupport::BuildRosterScene(scene());
    content::BuildPushNotificationManager(
        scene(), {.firstNotiTime = 100, .secondNotiTime = 200, .thirdNotiTime = 300});
    runner().RunFor(1.0);
    ASSERT_TRUE(built.gameManager->gameLoaded);
  }
  std::vector<int> PendingIds() {
    std::vector<int> ids;
    for (const auto& n : notifications().pending) ids.push_back(n.id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  testsupport::RosterScene built;
};

TEST_F(RemindersAtStart, AFirstStartAddsTheNewCatReminderToTheThreeOfEveryStart) {
  Start();
  EXPECT_EQ(PendingIds(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RemindersAtStart, ALaterStartSchedulesOnlyTheThree) {
  engine::PlayerPrefs::SetString("cats", "BAL_0,0,1|");
  Start();
  EXPECT_EQ(PendingIds(), (std::vector<int>{2, 3, 4}));
}

}  // namespace
