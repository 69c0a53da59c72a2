/*
 * Paints flags, icons and interface sprites and inspects their raw RGBA bytes. Most checks read
 * alpha, since that carries the shape: clear corners, soft edges, covered area, fading. Others
 * compare whole pictures, to prove that two are distinct or that one request repeats another. The
 * tiling and stretching tests compare rows or columns of a single picture, because those sprites
 * are drawn repeated or pulled wider than they were painted. The last test guards the copies
 * handed out from pictures that are painted only once.
 */
#include "content/procedural/sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <glm/gtc/constants.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/procedural/flags.h"
#include "content_procedural/picture_checks.h"

namespace content::procedural {
namespace {

// Pixels are stored row by row, four bytes each with alpha last. In a picture 64 wide, pixel (2,
// 1) has its alpha at (64 + 2) * 4 + 3 = 267. The coordinates must lie inside the picture, as
// nothing here checks them.
int Alpha(const engine::ImageData& image, int x, int y) {
  return image.rgba[static_cast<std::size_t>((y * image.width + x) * 4 + 3)];
}

using testing::Difference;

// Difference between two columns of pixels, summed over all channels.
int ColumnStep(const engine::ImageData& image, int x0, int x1) {
  // Zero means the columns are identical; they need not be neighbours. The bytes widen to int
  // before the subtraction, so 10 - 250 counts as 240 and doesn't wrap.
  int step = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int k = 0; k < 4; ++k) {
      step += std::abs(image.rgba[static_cast<std::size_t>((y * image.width + x0) * 4 + k)] -
                       image.rgba[static_cast<std::size_t>((y * image.width + x1) * 4 + k)]);
    }
  }
  return step;
}

// Written out by hand: a new kind of icon is covered by the tests below only once it is added
// here.
std::vector<IconKind> AllIcons() {
  return {IconKind::kCoin,    IconKind::kExperienceStar, IconKind::kTrophy, IconKind::kKnockout,
          IconKind::kLock,    IconKind::kPlay,           IconKind::kPause,  IconKind::kGear,
          IconKind::kShopBag, IconKind::kCalendar,       IconKind::kVideo};
}

TEST(Flags, AtLeastTwelveOpaqueFlagsOfTheRightSize) {
  ASSERT_GE(FlagCount(), 12);
  for (int i = 0; i < FlagCount(); ++i) {
    const engine::ImageData flag = Flag(i);
    // Stops before the loop below indexes into a picture that may have no pixels.
    ASSERT_TRUE(flag.Valid()) << i;
    EXPECT_EQ(flag.width, kFlagWidth);
    EXPECT_EQ(flag.height, kFlagHeight);
    EXPECT_FALSE(flag.name.empty());
    std::set<std::uint32_t> colours;
    for (int p = 0; p < flag.width * flag.height; ++p) {
      EXPECT_EQ(flag.rgba[static_cast<std::size_t>(p * 4 + 3)], 255) << "flag " << i;
      const auto* px = &flag.rgba[static_cast<std::size_t>(p * 4)];
      // Packs red, green and blue into one number so that the set counts distinct colours; alpha
      // is left out because it is checked just above.
      colours.insert(static_cast<std::uint32_t>(px[0] << 16 | px[1] << 8 | px[2]));
    }
    EXPECT_GE(colours.size(), 2u) << "flag " << i << " is a plain sheet";
  }
}

TEST(Flags, ArePairwiseDistinct) {
  std::vector<engine::ImageData> flags;
  for (int i = 0; i < FlagCount(); ++i) flags.push_back(Flag(i));
  for (std::size_t i = 0; i < flags.size(); ++i) {
    for (std::size_t j = i + 1; j < flags.size(); ++j) {
      // Clearly different, not a few pixels apart.
      EXPECT_GT(Difference(flags[i], flags[j]), 10.0) << i << " vs " << j;
      EXPECT_NE(flags[i].name, flags[j].name);
    }
  }
}

// Indices wrap round in both directions. With 12 flags, 3 * 12 + 2 = 38 gives flag 2 and -1 gives
// flag 11. A plain % would leave -1 negative, so negative indices need care of their own.
TEST(Flags, AnyIndexNamesAFlag) {
  EXPECT_EQ(Flag(FlagCount()).rgba, Flag(0).rgba);
  EXPECT_EQ(Flag(-1).rgba, Flag(FlagCount() - 1).rgba);
  EXPECT_EQ(Flag(3 * FlagCount() + 2).rgba, Flag(2).rgba);
}

TEST(Flags, ScaleToOtherSizesAndRefuseSillyOnes) {
  const engine::ImageData big = Flag(5, 128, 80);
  EXPECT_TRUE(big.Valid());
  EXPECT_EQ(big.width, 128);
  // Zero and negative sizes are raised to 8 on each side, so the caller still gets a valid
  // picture.
  const engine::ImageData tiny = Flag(5, 0, -4);
  EXPECT_TRUE(tiny.Valid());
  EXPECT_EQ(tiny.width, 8);
  EXPECT_EQ(tiny.height, 8);
}

TEST(Icons, AreSquareWithTransparentCornersAndAntiAliasedEdges) {
  for (const IconKind kind : AllIcons()) {
    const engine::ImageData icon = Icon(kind);
    ASSERT_TRUE(icon.Valid()) << icon.name;
    EXPECT_EQ(icon.width, kIconSize);
    EXPECT_EQ(icon.height, kIconSize);
    EXPECT_EQ(Alpha(icon, 0, 0), 0) << icon.name;
    EXPECT_EQ(Alpha(icon, kIconSize - 1, kIconSize - 1), 0) << icon.name;
    int opaque = 0, partial = 0;
    for (int y = 0; y < icon.height; ++y) {
      for (int x = 0; x < icon.width; ++x) {
        const int a = Alpha(icon, x, y);
        // Only a full 255 counts as opaque. Anything between the two ends is an edge pixel that
        // the shape covers in part.
        opaque += a == 255 ? 1 : 0;
        partial += a > 0 && a < 255 ? 1 : 0;
      }
    }
    const int pixels = icon.width * icon.height;
    // For an icon of 64 x 64 = 4096 pixels the three checks ask for 513 to 3685 opaque pixels and
    // more than 64 partly covered ones.
    EXPECT_GT(opaque, pixels / 8) << icon.name << " is almost empty";
    EXPECT_LT(opaque, pixels * 9 / 10) << icon.name << " fills its square";
    EXPECT_GT(partial, icon.width) << icon.name << " has jagged edges";
  }
}

TEST(Icons, ArePairwiseDistinctAndNamed) {
  const std::vector<IconKind> kinds = AllIcons();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    for (std::size_t j = i + 1; j < kinds.size(); ++j) {
      const engine::ImageData a = Icon(kinds[i]);
      const engine::ImageData b = Icon(kinds[j]);
      EXPECT_GT(Difference(a, b), 5.0) << a.name << " vs " << b.name;
      EXPECT_NE(a.name, b.name);
    }
  }
}

TEST(Icons, GlyphsAreWhiteForTinting) {
  for (const IconKind kind : {IconKind::kPlay, IconKind::kPause, IconKind::kGear}) {
    const engine::ImageData icon = Icon(kind);
    // Checks transparent pixels too. Were they black, filtering between neighbouring pixels would
    // draw a dark fringe round the tinted glyph.
    for (std::size_t i = 0; i < icon.rgba.size(); i += 4) {
      EXPECT_EQ(icon.rgba[i], 255);
      EXPECT_EQ(icon.rgba[i + 1], 255);
      EXPECT_EQ(icon.rgba[i + 2], 255);
    }
  }
}

TEST(Icons, DrawTheSamePictureAtAnySize) {
  // Sampling a large icon down at the small one's pixel centres gives nearly the same alpha.
  const engine::ImageData small = Icon(IconKind::kTrophy, 64);
  // 256 is four times 64, so each small pixel matches exactly one 4x4 block of the large icon.
  const engine::ImageData large = Icon(IconKind::kTrophy, 256);
  ASSERT_TRUE(large.Valid());
  int mismatched = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Average the 4x4 block under the small pixel.
      int sum = 0;
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) sum += Alpha(large, x * 4 + dx, y * 4 + dy);
      }
      // A block half covered sums to 8 * 255 = 2040 and averages 127, so the small icon may show
      // 87 to 167 there.
      mismatched += std::abs(sum / 16 - Alpha(small, x, y)) > 40 ? 1 : 0;
    }
  }
  // Fewer than 64 of the 4096 pixels may differ, which leaves room for thin details and sharp
  // tips.
  EXPECT_LT(mismatched, 64);
}

TEST(CircleSprite, IsARoundWhiteDiscOfTheRightArea) {
  const engine::ImageData circle = CircleSprite(64);
  ASSERT_TRUE(circle.Valid());
  double covered = 0.0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Edge pixels count by their share, so the sum approximates the disc's true area and not a
      // count of touched pixels.
      covered += Alpha(circle, x, y) / 255.0;
      // Mirror symmetric both ways.
      EXPECT_EQ(Alpha(circle, x, y), Alpha(circle, 63 - x, y));
      // With an even size the middle lies between pixels 31 and 32, so 31 mirrors 32 and 0 mirrors
      // 63.
      EXPECT_EQ(Alpha(circle, x, y), Alpha(circle, x, 63 - y));
    }
  }
  // The radius is 31.5, half a pixel short of the edge, for an area of about 3117. A radius of 32
  // would give about 3217, well outside the tolerance.
  EXPECT_NEAR(covered, glm::pi<double>() * 31.5 * 31.5, 20.0);
  EXPECT_EQ(Alpha(circle, 32, 32), 255);
  EXPECT_EQ(Alpha(circle, 0, 0), 0);
}

TEST(RankBadge, TellsRanksApartByStarsAndColourOnATransparentGround) {
  const glm::vec3 bronze{0.79f, 0.54f, 0.29f};
  const engine::ImageData one = RankBadge(bronze, 1);
  const engine::ImageData two = RankBadge(bronze, 2);
  const engine::ImageData gold = RankBadge({0.95f, 0.79f, 0.3f}, 2);
  ASSERT_TRUE(one.Valid());
  EXPECT_EQ(Alpha(one, 0, 0), 0);
  EXPECT_EQ(Alpha(one, 0, 63), 0) << "the shield's point leaves the lower corners clear";
  EXPECT_EQ(Alpha(one, 32, 40), 255);
  // Each comparison changes one argument only, so the difference can come from nothing else: here
  // the stars, next the colour.
  EXPECT_GT(Difference(one, two), 0.3) << "one more star shows";
  EXPECT_GT(Difference(two, gold), 5.0) << "another colour shows";
  // Exactly zero: a count above five is drawn as five.
  EXPECT_EQ(Difference(RankBadge(bronze, 9), RankBadge(bronze, 5)), 0.0) << "at most five stars";
}

TEST(PanelSprite, StretchesSeamlesslyBetweenItsSliceBorders) {
  for (const int size : {64, 128}) {
    const engine::ImageData panel = PanelSprite(size);
    ASSERT_TRUE(panel.Valid());
    const int border = PanelSliceBorder(size);
    // The border grows with the picture, so at 128 it is twice kPanelSliceBorder and the corners
    // keep their proportions.
    EXPECT_EQ(border, kPanelSliceBorder * size / 64);
    EXPECT_LT(Alpha(panel, 0, 0), 8) << "corners are rounded away";
    EXPECT_EQ(Alpha(panel, size / 2, size / 2), 255);
    // Every row between the borders equals the first such row, and every column likewise.
    const auto row = [&](int y) {
      return std::vector<std::uint8_t>(panel.rgba.begin() + y * size * 4,
                                       panel.rgba.begin() + (y + 1) * size * 4);
    };
    // Equal rows and columns between the borders let the middle be stretched to any size without a
    // visible change, while the corners are drawn as they are.
    for (int y = border; y < size - border; ++y) EXPECT_EQ(row(y), row(border)) << y;
    for (int x = border; x < size - border; ++x) EXPECT_EQ(ColumnStep(panel, x, border), 0) << x;
  }
}

TEST(GlowSprite, FadesSteadilyFromTheMiddleToNothing) {
  const engine::ImageData glow = GlowSprite(64);
  ASSERT_TRUE(glow.Valid());
  // Above any alpha, so the first pixel passes whatever it holds.
  int previous = 256;
  for (int x = 32; x < 64; ++x) {
    const int a = Alpha(glow, x, 32);
    // Walks right along the middle row. Equal neighbours are allowed, a rise is not.
    EXPECT_LE(a, previous) << x;
    previous = a;
  }
  EXPECT_GT(Alpha(glow, 32, 32), 200);
  // The glow has to reach exactly zero at the edge, or the square it is drawn on would show as a
  // faint outline.
  EXPECT_EQ(Alpha(glow, 63, 32), 0);
  EXPECT_EQ(Alpha(glow, 0, 0), 0);
}

TEST(WaveTexture, IsOpaqueAndTilesWithoutASeam) {
  const engine::ImageData waves = WaveTexture();
  ASSERT_TRUE(waves.Valid());
  EXPECT_EQ(waves.width, kWaveTextureSize);
  for (std::size_t i = 3; i < waves.rgba.size(); i += 4) ASSERT_EQ(waves.rgba[i], 255);
  // The step across the wrap is no bigger than the steps inside the picture.
  int largestInside = 0;
  for (int x = 0; x + 1 < waves.width; ++x) {
    largestInside = std::max(largestInside, ColumnStep(waves, x, x + 1));
  }
  // A picture of one flat colour would have no steps at all and pass the seam checks without
  // proving anything.
  EXPECT_GT(largestInside, 0);
  // When the texture repeats, the last column sits right beside the first.
  EXPECT_LE(ColumnStep(waves, waves.width - 1, 0), largestInside);
  // Same down the picture: compare the last row with the first through a transposed view.
  engine::ImageData transposed = waves;
  for (int y = 0; y < waves.height; ++y) {
    for (int x = 0; x < waves.width; ++x) {
      for (int k = 0; k < 4; ++k) {
        // Writes pixel (x, y) to (y, x), with the width as row length on both sides. That needs a
        // square picture.
        transposed.rgba[static_cast<std::size_t>((x * waves.width + y) * 4 + k)] =
            waves.rgba[static_cast<std::size_t>((y * waves.width + x) * 4 + k)];
      }
    }
  }
  int largestDown = 0;
  for (int x = 0; x + 1 < waves.width; ++x) {
    largestDown = std::max(largestDown, ColumnStep(transposed, x, x + 1));
  }
  EXPECT_LE(ColumnStep(transposed, waves.width - 1, 0), largestDown);
}

TEST(Sprites, AreDeterministic) {
  EXPECT_EQ(Icon(IconKind::kGear).rgba, Icon(IconKind::kGear).rgba);
  EXPECT_EQ(WaveTexture().rgba, WaveTexture().rgba);
  EXPECT_EQ(Flag(7).rgba, Flag(7).rgba);
  EXPECT_EQ(GlowSprite().rgba, GlowSprite().rgba);
}

// Pictures are painted once per process and copied after: a copy changed by its caller must
// not leak into the next, and every argument must still tell pictures apart.
TEST(Pictures, AskedForAgainComeAsUntouchedCopiesThatFollowEveryArgument) {
  engine::ImageData first = Icon(IconKind::kCoin);
  // The copy is taken before the first picture is spoilt, so it shows what the next request has to
  // return.
  const engine::ImageData untouched = first;
  first.name = "renamed";
  std::fill(first.rgba.begin(), first.rgba.end(), std::uint8_t{0});
  const engine::ImageData again = Icon(IconKind::kCoin);
  EXPECT_EQ(again.name, untouched.name);
  EXPECT_EQ(again.rgba, untouched.rgba);

  // Each comparison from here on varies one argument: size, kind, colour, star count and flag size
  // in turn. If a stored picture were looked up without one of them, an earlier picture would come
  // back in its place.
  EXPECT_NE(Icon(IconKind::kCoin, 32).width, Icon(IconKind::kCoin, 64).width);
  EXPECT_GT(Difference(Icon(IconKind::kCoin), Icon(IconKind::kTrophy)), 1.0);
  EXPECT_GT(Difference(RankBadge({1.f, 0.f, 0.f}, 2), RankBadge({0.f, 0.f, 1.f}, 2)), 1.0);
  EXPECT_GT(Difference(RankBadge({1.f, 0.f, 0.f}, 1), RankBadge({1.f, 0.f, 0.f}, 4)), 0.1);
  EXPECT_EQ(Flag(2, 96, 60).width, 96);
  // Asked for after the 96-wide flag, so the default size must not pick up the picture made just
  // before.
  EXPECT_EQ(Flag(2).width, kFlagWidth);
}

}  // namespace
}  // namespace content::procedural
