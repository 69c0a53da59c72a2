/*
 * Tests the cat portraits and map notices by measuring their pixels, with no stored images to
 * compare against. CountNear tells how much of a picture has a wanted colour, AlphaAt whether a
 * spot is drawn at all, and Difference how far two pictures are apart. The parameterised suite
 * changes one part of a default look at a time and expects the portrait to follow. Most area
 * limits are fractions of the pixel count, so they keep their meaning if the default size changes.
 */
#include "content/procedural/notice_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "content_procedural/picture_checks.h"

namespace content::procedural {
namespace {

using testing::Difference;

// Opaque pixels within `tolerance` (0..255 per channel) of the colour.
int CountNear(const engine::ImageData& image, const glm::vec3& color, int tolerance = 24) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    // Alpha must be above 250, which leaves out see-through edge pixels even where their colour
    // matches. Each channel is then held against the wanted one in bytes: 0.45 becomes 115, so the
    // default tolerance takes 91 to 139.
    bool near = image.rgba[i + 3] > 250;
    for (int k = 0; k < 3; ++k)
      near = near && std::abs(image.rgba[i + static_cast<std::size_t>(k)] -
                              static_cast<int>(std::lround(color[k] * 255.0f))) <= tolerance;
    count += near ? 1 : 0;
  }
  return count;
}

int AlphaAt(const engine::ImageData& image, float fx, float fy) {
  // Fractions run over 0..1, and width - 1 makes 1.0 land on the last pixel instead of one past
  // it. On a side of 64 pixels, 0.5 gives 31.5, cut to 31.
  const int x = static_cast<int>(fx * static_cast<float>(image.width - 1));
  const int y = static_cast<int>(fy * static_cast<float>(image.height - 1));
  // Rows lie one after another with four bytes to a pixel, alpha last.
  return image.rgba[static_cast<std::size_t>((y * image.width + x) * 4 + 3)];
}

TEST(CatPortrait, IsAFaceInTheCatsFurOnATransparentGround) {
  CatLook look;
  look.furColor = {0.2f, 0.45f, 0.9f};
  const engine::ImageData portrait = CatPortrait(look);
  ASSERT_TRUE(portrait.Valid());
  EXPECT_EQ(portrait.width, kNoticePictureSize);
  EXPECT_EQ(portrait.height, kNoticePictureSize);
  EXPECT_EQ(AlphaAt(portrait, 0.f, 0.f), 0);
  EXPECT_EQ(AlphaAt(portrait, 1.f, 1.f), 0);
  EXPECT_EQ(AlphaAt(portrait, 0.5f, 0.55f), 255) << "the face is solid";
  const int pixels = portrait.width * portrait.height;
  EXPECT_GT(CountNear(portrait, look.furColor), pixels / 6) << "mostly fur";
  EXPECT_GT(CountNear(portrait, look.eyeColor), pixels / 400) << "two eyes";
  EXPECT_EQ(CatPortrait(look, 48).width, 48);
  EXPECT_EQ(CatPortrait(look, 5000).width, 1024) << "sizes are kept sensible";
}

// One edit to a default look. The label also becomes the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct PortraitChange {
  std::string label;
  std::function<void(CatLook&)> change;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const PortraitChange& change, std::ostream* out) {
  *out << change.label;
}

class PortraitChanges : public ::testing::TestWithParam<PortraitChange> {};

// Each part of a look shows on the portrait, so a notice names the cat at a glance.
TEST_P(PortraitChanges, ShowOnTheFace) {
  CatLook base;
  CatLook changed = base;
  GetParam().change(changed);
  // The mean runs over the whole picture, alpha included. At 100 by 100 pixels, 0.5 means a summed
  // change above 20000 over 40000 values, so a few altered pixels don't pass.
  EXPECT_GT(Difference(CatPortrait(base), CatPortrait(changed)), 0.5) << GetParam().label;
}

// Each case has to set a value that differs from CatLook's default. One that matched it would give
// two equal pictures and fail.
INSTANTIATE_TEST_SUITE_P(
    Looks, PortraitChanges,
    ::testing::Values(
        PortraitChange{"fur", [](CatLook& l) { l.furColor = {0.3f, 0.3f, 0.3f}; }},
        PortraitChange{"eyes", [](CatLook& l) { l.eyeColor = {0.9f, 0.1f, 0.1f}; }},
        PortraitChange{"striped", [](CatLook& l) { l.pattern = CatPattern::kStriped; }},
        PortraitChange{"patched", [](CatLook& l) { l.pattern = CatPattern::kPatched; }},
        PortraitChange{"colorpoint", [](CatLook& l) { l.pattern = CatPattern::kColorpoint; }},
        PortraitChange{"rounded_ears", [](CatLook& l) { l.ears = CatEars::kRounded; }},
        PortraitChange{"folded_ears", [](CatLook& l) { l.ears = CatEars::kFolded; }},
        PortraitChange{"tufted_ears", [](CatLook& l) { l.ears = CatEars::kTufted; }},
        PortraitChange{"collar", [](CatLook& l) { l.accessory = CatAccessory::kCollar; }},
        PortraitChange{"bow", [](CatLook& l) { l.accessory = CatAccessory::kBow; }},
        PortraitChange{"scarf", [](CatLook& l) { l.accessory = CatAccessory::kScarf; }},
        PortraitChange{"top_hat", [](CatLook& l) { l.accessory = CatAccessory::kTopHat; }},
        PortraitChange{"crown", [](CatLook& l) { l.accessory = CatAccessory::kCrown; }},
        PortraitChange{"flower", [](CatLook& l) { l.accessory = CatAccessory::kFlower; }},
        PortraitChange{"glasses", [](CatLook& l) { l.accessory = CatAccessory::kGlasses; }}),
    [](const auto& test) { return test.param.label; });

TEST(CatPortrait, WearsItsAccessoryInItsColourAndTakesBrokenColoursSafely) {
  CatLook look;
  look.accessory = CatAccessory::kBow;
  look.accessoryColor = {0.1f, 0.8f, 0.4f};
  EXPECT_GT(CountNear(CatPortrait(look), look.accessoryColor), 100);
  // One channel for each kind of bad input: the test expects NaN to become 0.5, 3 to be cut to 1
  // and -2 to be raised to 0.
  look.furColor = {std::nanf(""), 3.0f, -2.0f};
  const engine::ImageData broken = CatPortrait(look);
  EXPECT_GT(CountNear(broken, {0.5f, 1.0f, 0.0f}), 1000) << "clamped like the model's fur";
  // Zero means that every channel agrees, although the look holds a NaN, which never equals
  // itself.
  EXPECT_EQ(Difference(CatPortrait(look), broken), 0.0) << "the same look, the same picture";
}

TEST(MapNoticePicture, ShowsTheIslandsShapeOnItsSea) {
  const glm::vec3 sea{0.12f, 0.55f, 0.6f};
  const engine::ImageData disc = MapNoticePicture(PlatformShape::kDisc, sea);
  ASSERT_TRUE(disc.Valid());
  EXPECT_EQ(disc.width, kNoticePictureSize);
  EXPECT_EQ(AlphaAt(disc, 0.f, 0.f), 0);
  const int pixels = disc.width * disc.height;
  EXPECT_GT(CountNear(disc, sea, 10), pixels / 8) << "the sea round the island";
  // Written as bytes over 255 so that the rounding in CountNear gives back exactly 118, 196 and
  // 78.
  EXPECT_GT(CountNear(disc, {118 / 255.f, 196 / 255.f, 78 / 255.f}, 10), pixels / 6) << "the grass";
  // The sea stays the same here, so only the island's shape can make the difference. The last
  // check turns this round, with one shape on two seas.
  for (const PlatformShape shape : {PlatformShape::kSquare, PlatformShape::kHexagon, PlatformShape::kCross,
                                    PlatformShape::kNotchedIsland})
    EXPECT_GT(Difference(disc, MapNoticePicture(shape, sea)), 1.0) << static_cast<int>(shape);
  EXPECT_GT(Difference(disc, MapNoticePicture(PlatformShape::kDisc, {0.2f, 0.2f, 0.5f})), 1.0);
}

}  // namespace
}  // namespace content::procedural
