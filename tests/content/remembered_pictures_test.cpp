// The pictures of the main scene are made once per process and shared by every scene built
// after; a picture whose content changes is made afresh.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "content/content_data.h"
#include "content/content_location.h"
#include "content/main_scene.h"
#include "content/procedural/canvas.h"
#include "content/remembered_pictures.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "platform/render/image_data.h"
#include "platform/services/log.h"

namespace {

// What a built scene shows of its pictures; the scene goes once they are taken (one game
// manager at a time).
struct Pictures {
  engine::SharedImage rank, hills, flag;
};

Pictures BuildAndTake(const content::ContentData& data) {
  engine::Scene scene;
  content::BuildMainScene(scene, data, {.withMeshes = false});
  const GameManager* manager = scene.FindObjectOfType<GameManager>(/*includeInactive=*/true);
  EXPECT_NE(manager, nullptr);
  if (!manager) return {};
  return {manager->rankDb.front().rankSprite, manager->mapsAvailable.front().bgSprite,
          manager->enemyFlag.front()};
}

TEST(RememberedPictures, ASecondSceneSharesThePicturesOfTheFirstAndNewColoursGetNewOnes) {
  engine::Log::Silence();
  std::string error;
  auto data = content::LoadContent(content::BuiltInContentPath(), &error);
  ASSERT_TRUE(data.has_value()) << error;
  ASSERT_FALSE(data->rankDb.empty());
  ASSERT_FALSE(data->maps.empty());

  const Pictures first = BuildAndTake(*data);
  const Pictures second = BuildAndTake(*data);
  ASSERT_TRUE(first.rank && first.rank->Valid());
  EXPECT_EQ(first.rank, second.rank);
  EXPECT_EQ(first.rank->name, "rank_badge_" + data->rankDb.front().id);
  EXPECT_EQ(first.hills, second.hills);
  EXPECT_EQ(first.flag, second.flag);

  // The same ids in other colours: other pictures, drawn in the new colours.
  content::ContentData recoloured = *data;
  recoloured.rankDb.front().rankSprite.color = engine::Color{0.1f, 0.9f, 0.2f, 1.f};
  recoloured.maps.front().backgroundColor = engine::Color{0.9f, 0.1f, 0.6f, 1.f};
  const Pictures third = BuildAndTake(recoloured);
  ASSERT_TRUE(third.rank && third.rank->Valid() && third.hills);
  EXPECT_NE(third.rank, first.rank);
  EXPECT_NE(third.rank->rgba, first.rank->rgba);
  EXPECT_NE(third.hills, first.hills);
  EXPECT_NE(third.hills->rgba, first.hills->rgba);
  engine::Log::UseStderr();
}

bool ClearAllOver(const engine::ImageData& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4)
    if (image.rgba[i] != 0) return false;
  return true;
}

// The simulator's scenes, which no one looks at, take pictures of the sizes the drawn ones
// have, left clear; a scene to be looked at still gets them drawn, whichever came first.
TEST(RememberedPictures, UndrawnOnesHaveTheDrawnOnesSizesAndAreKeptApartFromThem) {
  engine::Log::Silence();
  std::string error;
  auto data = content::LoadContent(content::BuiltInContentPath(), &error);
  ASSERT_TRUE(data.has_value()) << error;
  // Colours of their own, so that no test before has made these pictures yet.
  data->rankDb.front().rankSprite.color = engine::Color{0.31f, 0.62f, 0.93f, 1.f};
  data->maps.front().backgroundColor = engine::Color{0.27f, 0.54f, 0.81f, 1.f};

  Pictures undrawn;
  {
    const content::procedural::UndrawnPictures unseen;
    undrawn = BuildAndTake(*data);
  }
  const Pictures drawn = BuildAndTake(*data);
  Pictures undrawnAgain;
  {
    const content::procedural::UndrawnPictures unseen;
    undrawnAgain = BuildAndTake(*data);
  }
  for (const auto& [name, clear, shown, clearAgain] :
       {std::tuple("rank", undrawn.rank, drawn.rank, undrawnAgain.rank),
        std::tuple("flag", undrawn.flag, drawn.flag, undrawnAgain.flag)}) {
    ASSERT_TRUE(clear && shown && clearAgain) << name;
    EXPECT_TRUE(clear->Valid()) << name;
    EXPECT_EQ(clear->width, shown->width) << name;
    EXPECT_EQ(clear->height, shown->height) << name;
    EXPECT_TRUE(ClearAllOver(*clear)) << name;
    EXPECT_FALSE(ClearAllOver(*shown)) << name << " is drawn";
    EXPECT_EQ(clear, clearAgain) << name << " is kept for the next unseen scene";
  }
  engine::Log::UseStderr();
}

TEST(RememberedPictures, KeysTellEveryParameterApart) {
  using content::PictureKey;
  EXPECT_EQ(PictureKey("icon", 3, 96), PictureKey("icon", 3, 96));
  EXPECT_NE(PictureKey("icon", 3, 96), PictureKey("icon", 39, 6));
  EXPECT_NE(PictureKey("rank", "a", 0.5f), PictureKey("rank", "a", 0.50001f));
  EXPECT_NE(PictureKey("rank", "ab", 1), PictureKey("rank", "a", "b1"));
  int made = 0;
  const auto make = [&made] {
    ++made;
    engine::ImageData image;
    image.width = image.height = 1;
    image.rgba = {1, 2, 3, 4};
    return image;
  };
  const auto once = content::RememberedPicture("test|one pixel", make);
  const auto again = content::RememberedPicture("test|one pixel", make);
  EXPECT_EQ(once, again);
  EXPECT_EQ(made, 1);
}

}  // namespace
