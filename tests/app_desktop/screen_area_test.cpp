// Where the game draws inside its window: all of an upright window, an upright 3:4 middle of a
// wider one.
#include <gtest/gtest.h>

#include <string>

#include "app/screen_area.h"
#include "platform/core/input.h"
#include "support/table_cases.h"

namespace {

struct AreaCase {
  std::string name;
  glm::ivec2 window;
  glm::ivec2 origin;
  glm::ivec2 size;
};

class GameArea : public ::testing::TestWithParam<AreaCase> {};

// A window wider than 3:4 keeps its height and gets a width of three quarters of it, with the rest
// split evenly: 1000 x 1000 gives 750 and bars of 125, 1920 x 1080 gives 810 and 555. An empty
// window gives 1 x 1, so the size is never zero in this table.
TEST_P(GameArea, UprightWindowsAreTheScreenAndWiderOnesGetSideBars) {
  const AreaCase& c = GetParam();
  const app::ScreenArea area = app::GameAreaIn(c.window);
  EXPECT_EQ(area.origin, c.origin);
  EXPECT_EQ(area.size, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    ByShape, GameArea,
    ::testing::Values(AreaCase{"Phone", {720, 1280}, {0, 0}, {720, 1280}},
                      AreaCase{"Tablet", {900, 1200}, {0, 0}, {900, 1200}},
                      AreaCase{"Square", {1000, 1000}, {125, 0}, {750, 1000}},
                      AreaCase{"Landscape", {1920, 1080}, {555, 0}, {810, 1080}},
                      AreaCase{"NoSizeYet", {0, 0}, {0, 0}, {1, 1}}),
    testsupport::CaseName());

// 900 * 3 / 4 = 675. Other events return false and leave the area as it was.
TEST(GameAreaResize, AResizeMakesTheGamesScreenTheNewArea) {
  engine::desktop::InputEvent resized;
  resized.type = engine::desktop::InputEventType::kResized;
  resized.size = {1600, 900};
  app::ScreenArea area;
  ASSERT_TRUE(app::ApplyResize(resized, &area));
  EXPECT_EQ(area.size, glm::ivec2(675, 900));
  EXPECT_EQ(engine::Screen::width(), 675);
  EXPECT_EQ(engine::Screen::height(), 900);
  engine::desktop::InputEvent key;
  key.type = engine::desktop::InputEventType::kKeyDown;
  EXPECT_FALSE(app::ApplyResize(key, &area));
  EXPECT_EQ(area.size, glm::ivec2(675, 900));
  // Screen holds its size globally, so this test's size must not stay behind for later ones.
  engine::Screen::SetSize(720, 1280);
}

}  // namespace
