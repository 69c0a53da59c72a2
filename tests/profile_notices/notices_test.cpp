/*
 * Follows a notice from AddNotification to a banner on screen, either at once or through the
 * standby queue that ShowStandbyNotification plays out. Banners live in a pool and are reused when
 * they are neither shown nor waiting, so the tests look at the pool, the queue and the pending
 * sounds together. A queued notice stays hidden and silent until its turn comes.
 */
#include <gtest/gtest.h>

#include "audio/audio_fixture.h"
#include "content/procedural/sprites.h"
#include "support/game_fixture.h"
#include "support/roster_scene.h"

namespace {

class Notices : public testsupport::GameFixture {
 protected:
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
  GameManager& gm = *built.gameManager;

  AudioManager& audio = content::BuildAudioManager(scene(), NoticeSound(),
                                                   {.withSounds = false, .menuCanvas = &scene().CreateGameObject("Menu")});

  // One frame lets the scene's components start before a test raises a notice.
  Notices() { runner().Step(); }
  // The index is a place in the pool, not in the queue. A banner keeps its place when it hides,
  // and at() throws if the pool is smaller than the test assumes.
  bool Shown(std::size_t i) { return gm.notificationObjPool.at(i)->gameObject().activeSelf(); }
  // Counts the shots gathered so far in the test, so the checks compare running totals. The
  // comparison adds 0 or 1 for each shot.
  std::size_t NoticeSounds() const {
    std::size_t n = 0;
    for (const auto& shot : audio.sfxPlayer->pendingOneShots) n += shot.clip->name == "notice";
    return n;
  }
  // Static because it is called while the fixture's members are still being initialised.
  static content::AudioContent NoticeSound() {
    content::AudioContent sounds = testsupport::TestAudioContent();
    sounds.clips["notiSFX"] = "notice";
    return sounds;
  }
};

TEST_F(Notices, AnInstantNoticeIsShownAtOnceWithItsInfoInGreenAndItsPicture) {
  auto picture = std::make_shared<const engine::ImageData>(
      content::procedural::Icon(content::procedural::IconKind::kTrophy));
  gm.AddNotification(true, "Saffron", "解锁", picture);
  ASSERT_EQ(gm.notificationObjPool.size(), 1u);
  NotificationObject& banner = *gm.notificationObjPool[0];
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(banner.transform().parent(), gm.notificationPocket.get());
  // The header comes first, then the info on a second line inside a colour tag. The tag is written
  // even for empty info, as the later tests expect.
  EXPECT_EQ(banner.notiText->text, "Saffron\n<color=green>解锁</color>");
  EXPECT_EQ(banner.notiImage->sprite, picture);
  EXPECT_TRUE(gm.standByNotification.empty());
}

TEST_F(Notices, AnInstantNoticePlaysTheNoticeSoundAndAQueuedOneOnlyInItsTurn) {
  gm.AddNotification(true, "now", "", nullptr);
  EXPECT_EQ(NoticeSounds(), 1u);
  gm.AddNotification(false, "later", "", nullptr);
  EXPECT_EQ(NoticeSounds(), 1u) << "a queued notice is silent until the result screen";
  // Starting the sequence runs it up to its first wait, so the banner shows and sounds without a
  // frame being stepped.
  gm.StartSequence(gm.ShowStandbyNotification());
  EXPECT_EQ(NoticeSounds(), 2u);
}

TEST_F(Notices, AFreeBannerIsReusedAndABusyOneMakesThePoolGrow) {
  gm.AddNotification(true, "one", "", nullptr);
  gm.AddNotification(true, "two", "", nullptr);
  EXPECT_EQ(gm.notificationObjPool.size(), 2u) << "the first is still shown";
  // Hiding the object by hand is all it takes to make the banner free.
  gm.notificationObjPool[0]->gameObject().SetActive(false);  // its time is up
  gm.AddNotification(true, "three", "", nullptr);
  EXPECT_EQ(gm.notificationObjPool.size(), 2u);
  EXPECT_EQ(gm.notificationObjPool[0]->notiText->text, "three\n<color=green></color>");
}

// A waiting banner is hidden just like a free one. The search for a free banner must therefore
// also look at the queue, or the later notice would overwrite the queued text.
TEST_F(Notices, AQueuedBannerIsNotHandedToALaterNotice) {
  gm.AddNotification(false, "queued", "", nullptr);
  gm.AddNotification(true, "later", "", nullptr);
  ASSERT_EQ(gm.notificationObjPool.size(), 2u);
  EXPECT_EQ(gm.standByNotification[0]->notiText->text, "queued\n<color=green></color>");
}

// Turns start at 0, 2.5, 5 and 7.5 seconds, counting the fourth notice added on the way. The
// checks sit 0.05 seconds before or about as much after those moments.
TEST_F(Notices, QueuedBannersShowOneAfterAnotherTwoAndAHalfSecondsApart) {
  for (const char* header : {"first", "second", "third"}) gm.AddNotification(false, header, "", nullptr);
  EXPECT_FALSE(Shown(0));
  gm.StartSequence(gm.ShowStandbyNotification());
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_EQ(NoticeSounds(), 1u);
  EXPECT_EQ(gm.standByNotification.size(), 3u) << "a banner leaves the queue after its turn";

  runner().RunFor(2.45);
  EXPECT_FALSE(Shown(0)) << "a banner hides itself before the next one's turn";
  EXPECT_FALSE(Shown(1));
  runner().RunFor(0.1);
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(gm.standByNotification.size(), 2u);
  EXPECT_EQ(NoticeSounds(), 2u) << "each banner sounds as it shows";

  gm.AddNotification(false, "fourth", "", nullptr);  // raised while the queue is shown
  EXPECT_EQ(gm.notificationObjPool.size(), 3u) << "the first banner is free again and reused";
  // Kept as a pointer because places in the queue shift as banners leave it.
  const NotificationObject* fourth = gm.standByNotification.back().get();
  // 2.55 + 5.05 = 7.6 seconds, just inside the fourth turn.
  runner().RunFor(5.05);
  EXPECT_TRUE(fourth->gameObject().activeSelf()) << "shown in its turn";
  EXPECT_EQ(fourth->notiText->text, "fourth\n<color=green></color>");
  EXPECT_EQ(gm.standByNotification.size(), 1u);
  // 10.1 seconds, past the end of the fourth turn at 10, when the last banner leaves the queue.
  runner().RunFor(2.5);
  EXPECT_TRUE(gm.standByNotification.empty());
}

TEST_F(Notices, WithoutATemplateANoticeIsDroppedQuietly) {
  // Without a template there is nothing to copy a banner from, so the pool must stay empty and the
  // call must return normally.
  gm.notificationTemplate = nullptr;
  gm.AddNotification(true, "nobody sees this", "", nullptr);
  EXPECT_TRUE(gm.notificationObjPool.empty());
}

}  // namespace
