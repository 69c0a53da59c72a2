/*
 * Builds cats from a CatLook and checks what each part of the look does to the mesh. Parts are
 * found by colour: a test gives the eyes, fur or accessory a colour of its own and then picks out
 * the vertices that carry it, so their place and share can be measured. Other tests compare two
 * whole meshes to show which settings change the shape, which change colours alone and which have
 * no effect. Every mesh comes from a fresh call to Cat, so the tests can run in any order.
 */
#include "content/procedural/cat_mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <limits>
#include <ostream>
#include <string>

#include "content_procedural/mesh_checks.h"
#include "support/table_cases.h"

namespace content::procedural {
namespace {

using ::testing::IsEmpty;
using testsupport::PrintTo;  // table cases print as their names
using testing::MeshProblems;
using testing::SameMesh;

// These three lists drive the combination test; a new pattern, ear or tail is covered there once
// it is added here.
constexpr CatPattern kPatterns[] = {CatPattern::kPlain, CatPattern::kStriped, CatPattern::kPatched,
                                    CatPattern::kColorpoint};
constexpr CatEars kEars[] = {CatEars::kPointed, CatEars::kRounded, CatEars::kFolded,
                             CatEars::kTufted};
constexpr CatTail kTails[] = {CatTail::kLong, CatTail::kFluffy, CatTail::kShort, CatTail::kCurled};

// Matches within a small distance to allow for rounding, and requires full opacity.
bool NearColor(const glm::vec4& a, const glm::vec3& b) {
  return glm::distance(glm::vec3(a), b) < 1e-3f && std::abs(a.a - 1.0f) < 1e-6f;
}

// Four patterns, four ears and four tails make 64 cats. The label gives the three numbers in that
// order, to tell which one failed.
TEST(CatMesh, EveryCombinationOfLooksIsWellFormedAndSized) {
  for (const CatPattern pattern : kPatterns) {
    for (const CatEars ears : kEars) {
      for (const CatTail tail : kTails) {
        CatLook look;
        look.pattern = pattern;
        look.ears = ears;
        look.tail = tail;
        const engine::MeshData cat = Cat(look);
        const std::string label = std::to_string(static_cast<int>(pattern)) + "/" +
                                  std::to_string(static_cast<int>(ears)) + "/" +
                                  std::to_string(static_cast<int>(tail));
        EXPECT_THAT(MeshProblems(cat), IsEmpty()) << label;
        // Fatal, since a colour for each vertex is what the other tests rely on when they index
        // both arrays together.
        ASSERT_EQ(cat.colors.size(), cat.positions.size()) << label;
        glm::vec3 low(1e9f), high(-1e9f);
        for (const glm::vec3& p : cat.positions) {
          low = glm::min(low, p);
          high = glm::max(high, p);
        }
        // Sits on its origin at the advertised size (a tail may stick out to one side).
        EXPECT_NEAR(low.y, 0.0f, 0.02f) << label;
        EXPECT_NEAR(high.y, kCatHeightToEarTips, 0.08f) << label;
        // Measured on the -x side alone and doubled, because a tail sticking out towards +x would
        // make the full width misleading.
        EXPECT_NEAR(-low.x * 2.0f, kCatBodyWidth, 0.02f) << label;
        EXPECT_LT(high.x - low.x, 0.8f) << label;
        for (const glm::vec4& c : cat.colors) {
          EXPECT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1)
              << label;
        }
      }
    }
  }
}

TEST(CatMesh, LooksAtPlusZWithItsEyes) {
  CatLook look;
  // Pure blue, to set the eyes apart from the rest of the cat.
  look.eyeColor = {0.0f, 0.0f, 1.0f};
  const engine::MeshData cat = Cat(look);
  int eyeVertices = 0;
  for (std::size_t i = 0; i < cat.positions.size(); ++i) {
    if (!NearColor(cat.colors[i], look.eyeColor)) continue;
    ++eyeVertices;
    EXPECT_GT(cat.positions[i].z, 0.15f);
    EXPECT_GT(cat.positions[i].y, 0.5f);
  }
  // Without this the test would pass for a cat with no eyes, as the loop would check nothing.
  EXPECT_GT(eyeVertices, 0);
}

TEST(CatMesh, WearsItsFurOnMostOfItsSurface) {
  CatLook look;
  look.furColor = {0.2f, 0.4f, 0.9f};
  look.secondaryColor = {0.9f, 0.9f, 0.2f};
  const engine::MeshData cat = Cat(look);
  double fur = 0.0, secondary = 0.0, total = 0.0;
  // Weighs colours by area and not by vertex count, since small detailed parts hold many vertices
  // but cover little.
  for (std::size_t i = 0; i + 2 < cat.indices.size(); i += 3) {
    const glm::vec3& a = cat.positions[cat.indices[i]];
    // The cross product of two sides has the length of their parallelogram, so half of it is the
    // triangle.
    const double area = 0.5 * glm::length(glm::cross(cat.positions[cat.indices[i + 1]] - a,
                                                     cat.positions[cat.indices[i + 2]] - a));
    total += area;
    // All three corners must carry the colour. A triangle that blends two colours adds to the
    // total and to neither share, so the shares needn't add up to one.
    const auto all = [&](const glm::vec3& color) {
      return NearColor(cat.colors[cat.indices[i]], color) &&
             NearColor(cat.colors[cat.indices[i + 1]], color) &&
             NearColor(cat.colors[cat.indices[i + 2]], color);
    };
    fur += all(look.furColor) ? area : 0.0;
    secondary += all(look.secondaryColor) ? area : 0.0;
  }
  EXPECT_GT(fur, total * 0.4);
  EXPECT_GT(secondary, total * 0.05);
  EXPECT_GT(fur, secondary);
}

// One edit to a plain base look. The names use letters, digits and underscores, which is what
// gtest accepts in a test name.
struct LookChange {
  std::string name;
  std::function<void(CatLook&)> change;
  bool changesShape;  // otherwise only colours change
};

class CatLookChanges : public ::testing::TestWithParam<LookChange> {};

TEST_P(CatLookChanges, GiveADifferentCat) {
  CatLook base;
  base.patternSeed = 1;
  // Copied from the base so that the two cats differ in the one edit and nothing else.
  CatLook changed = base;
  GetParam().change(changed);
  const engine::MeshData a = Cat(base);
  const engine::MeshData b = Cat(changed);
  EXPECT_FALSE(SameMesh(a, b));
  if (GetParam().changesShape) {
    EXPECT_NE(a.positions, b.positions);
  } else {
    // Exact equality: a new colour or fur pattern may repaint vertices but may not move, add or
    // reorder them.
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_NE(a.colors, b.colors);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, CatLookChanges,
    ::testing::Values(
        LookChange{"fur",
                   [](CatLook& l) {
                     l.furColor = {0.3f, 0.3f, 0.3f};
                   },
                   false},
        LookChange{"secondary",
                   [](CatLook& l) {
                     l.secondaryColor = {0.1f, 0.1f, 0.1f};
                   },
                   false},
        LookChange{"eyes",
                   [](CatLook& l) {
                     l.eyeColor = {0.9f, 0.1f, 0.1f};
                   },
                   false},
        LookChange{"striped", [](CatLook& l) { l.pattern = CatPattern::kStriped; }, false},
        LookChange{"patched", [](CatLook& l) { l.pattern = CatPattern::kPatched; }, false},
        LookChange{"colorpoint", [](CatLook& l) { l.pattern = CatPattern::kColorpoint; }, false},
        LookChange{"rounded_ears", [](CatLook& l) { l.ears = CatEars::kRounded; }, true},
        LookChange{"folded_ears", [](CatLook& l) { l.ears = CatEars::kFolded; }, true},
        LookChange{"tufted_ears", [](CatLook& l) { l.ears = CatEars::kTufted; }, true},
        LookChange{"fluffy_tail", [](CatLook& l) { l.tail = CatTail::kFluffy; }, true},
        LookChange{"short_tail", [](CatLook& l) { l.tail = CatTail::kShort; }, true},
        LookChange{"curled_tail", [](CatLook& l) { l.tail = CatTail::kCurled; }, true},
        LookChange{"collar", [](CatLook& l) { l.accessory = CatAccessory::kCollar; }, true},
        LookChange{"crown", [](CatLook& l) { l.accessory = CatAccessory::kCrown; }, true}),
    testsupport::CaseName());

// Heights are measured from the ground the cat sits on. In the table below neck pieces stay
// between 0.2 and 0.46, and everything worn on the head starts at 0.5 or higher.
struct Worn {
  CatAccessory accessory;
  const char* name;
  float lowest;   // the height band the accessory's own colour stays in
  float highest;
};

class Accessories : public ::testing::TestWithParam<Worn> {};

TEST_P(Accessories, SitWhereTheyAreWornInTheirColourAndAddToTheCat) {
  CatLook bare;
  CatLook dressed;
  dressed.accessory = GetParam().accessory;
  dressed.accessoryColor = {0.1f, 0.2f, 0.95f};
  const engine::MeshData without = Cat(bare);
  const engine::MeshData with = Cat(dressed);
  EXPECT_THAT(MeshProblems(with), IsEmpty());
  EXPECT_GT(with.positions.size(), without.positions.size());
  // Small enough that a match of cats stays cheap to draw.
  EXPECT_LT(with.indices.size(), without.indices.size() * 5 / 4);

  int coloured = 0;
  float top = 0.0f;
  for (std::size_t i = 0; i < with.positions.size(); ++i) {
    // Taken before the colour test below, so the height limit covers the whole cat, ears included.
    top = std::max(top, with.positions[i].y);
    // A loose match, wide enough to take in somewhat lighter or darker shades of the accessory's
    // colour; other vertices aren't held to the band.
    if (glm::distance(glm::vec3(with.colors[i]), dressed.accessoryColor) > 0.2f) continue;
    ++coloured;
    EXPECT_GE(with.positions[i].y, GetParam().lowest) << GetParam().name;
    EXPECT_LE(with.positions[i].y, GetParam().highest) << GetParam().name;
  }
  // Guards the band checks, which would pass unnoticed if no vertex had matched.
  EXPECT_GT(coloured, 20) << "worn in its own colour";
  EXPECT_LE(top, kCatHeightWithAccessory);
}

INSTANTIATE_TEST_SUITE_P(
    Worn, Accessories,
    ::testing::Values(Worn{CatAccessory::kCollar, "collar", 0.36f, 0.45f},
                      Worn{CatAccessory::kScarf, "scarf", 0.2f, 0.46f},
                      Worn{CatAccessory::kBow, "bow", 0.6f, 0.8f},
                      Worn{CatAccessory::kTopHat, "top_hat", 0.7f, kCatHeightWithAccessory},
                      Worn{CatAccessory::kCrown, "crown", 0.7f, 0.85f},
                      Worn{CatAccessory::kFlower, "flower", 0.6f, 0.8f},
                      Worn{CatAccessory::kGlasses, "glasses", 0.5f, 0.7f}),
    testsupport::CaseName());

TEST(CatMesh, AnAccessoryColourWithoutAnAccessoryChangesNothing) {
  CatLook look;
  CatLook recoloured = look;
  recoloured.accessoryColor = {0.0f, 1.0f, 0.0f};
  // The whole mesh is compared, so the unused colour may not leak into any vertex.
  EXPECT_TRUE(SameMesh(Cat(look), Cat(recoloured)));
}

TEST(CatMesh, PatchSeedMovesOnlyPatches) {
  CatLook patched;
  patched.pattern = CatPattern::kPatched;
  CatLook otherSeed = patched;
  otherSeed.patternSeed = 42;
  // The seed decides where the patches fall, so the same look with another seed is painted
  // differently.
  EXPECT_NE(Cat(patched).colors, Cat(otherSeed).colors);

  CatLook plain;
  CatLook plainOtherSeed = plain;
  plainOtherSeed.patternSeed = 42;
  // A plain coat must ignore the seed; otherwise cats meant to be alike would differ.
  EXPECT_TRUE(SameMesh(Cat(plain), Cat(plainOtherSeed)));
}

TEST(CatMesh, IsDeterministic) {
  CatLook look;
  // Patches depend on the seed, so this look would show randomness that doesn't come from it.
  look.pattern = CatPattern::kPatched;
  look.patternSeed = 9;
  EXPECT_TRUE(SameMesh(Cat(look), Cat(look)));
}

TEST(CatMesh, OutOfRangeColoursAreClampedAndNonNumbersTurnGrey) {
  CatLook look;
  // One bad value of each sort: not a number becomes 0.5, 2.0 comes down to 1.0 and -1.0 goes up
  // to 0.0, giving the colour looked for below.
  look.furColor = {std::numeric_limits<float>::quiet_NaN(), 2.0f, -1.0f};
  const engine::MeshData cat = Cat(look);
  EXPECT_THAT(MeshProblems(cat), IsEmpty());
  std::size_t clampedFur = 0;
  for (const glm::vec4& c : cat.colors) {
    ASSERT_TRUE(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b));
    clampedFur += NearColor(c, {0.5f, 1.0f, 0.0f}) ? 1 : 0;
  }
  // Finding the corrected colour shows that each channel was repaired separately and the fur was
  // still painted.
  EXPECT_GT(clampedFur, 0u);
}

}  // namespace
}  // namespace content::procedural
