/*
 * Draws two kinds of square notice picture, a cat's portrait and an arena's island in its sea, by
 * filling shapes on a canvas whose coordinates run 0..64 whatever the pixel size. Later fills
 * paint over earlier ones, so the order of the calls is the layering. The portrait first turns the
 * look into one set of inks that its drawing steps share, then works from back to front: neckwear,
 * silhouette, ears, head, pattern, face, headwear. The map picture goes through DrawnOnce under a
 * key made of its inputs, while the portrait is painted on each call.
 */
#include "content/procedural/notice_pictures.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <tuple>
#include <utility>
#include <vector>

#include "content/procedural/canvas.h"
#include "content/procedural/drawn_once.h"
#include "content/procedural/mesh_builder.h"
#include "content/procedural/random.h"

namespace content::procedural {
namespace {

using shapes::Circle;
using shapes::Grow;
using shapes::Intersect;
using shapes::Polygon;
using shapes::Ring;
using shapes::RoundedBox;
using shapes::Segment;
using shapes::Union;

// Pictures are designed on a 64 x 64 grid, y down.
constexpr float kGrid = 64.0f;
// Border of the portrait's silhouette, in grid units; neckwear and headwear use a thinner 1.5.
constexpr float kOutline = 2.5f;

// The portrait's head, a little below the middle so ears and hats fit above it.
constexpr glm::vec2 kHead{32.0f, 38.0f};
constexpr glm::vec2 kHeadRadii{21.0f, 18.0f};
// Comes to y = 20. The top hat and crown are placed from it, so they follow a change to the head's
// height; ears, face, bow and flower have fixed coordinates and would need moving by hand.
constexpr float kHeadTop = kHead.y - kHeadRadii.y;

constexpr glm::vec4 kNose = Rgb(242, 133, 148);
constexpr glm::vec4 kInnerEar = Rgb(255, 174, 188);
constexpr glm::vec4 kPupil = Rgb(10, 9, 15);
constexpr glm::vec4 kGold = Rgb(250, 199, 61);
constexpr glm::vec4 kFlowerHeart = Rgb(255, 219, 56);
constexpr glm::vec4 kGrass = Rgb(118, 196, 78);
constexpr glm::vec4 kGrassLip = Rgb(80, 146, 50);
constexpr glm::vec4 kFlagRed = Rgb(232, 64, 72);

int SafeSize(int size) {
  return std::clamp(size, 8, 1024);
}

glm::vec4 Opaque(const glm::vec3& color) {
  return {color, 1.0f};
}

// Blends alpha along with the colour; t = 0 gives a and t = 1 gives b, with no clamping outside
// that range.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
  return a + (b - a) * t;
}

// An ellipse; the distance is exact on the edge and near enough around it for anti-aliasing.
Shape Ellipse(glm::vec2 centre, glm::vec2 radii) {
  return [centre, radii](glm::vec2 p) {
    // Scaling by the radii turns the ellipse into a unit circle, and the smaller radius turns the
    // result back into grid units. Along the longer axis this reads short: for the 21 x 18 head, a
    // point 2.9 beyond the side measures about 2.5, so borders come out slightly thicker there.
    const glm::vec2 q = (p - centre) / radii;
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
  };
}

// Mirrors a point of the left half of the face onto the right.
glm::vec2 Mirror(glm::vec2 p) {
  return {kGrid - p.x, p.y};
}

// The colours of a portrait, taken the same way the model takes them.
struct Inks {
  glm::vec4 fur, secondary, eye, stripe, point, patchDark, outline, accessory;
};

Inks MakeInks(const CatLook& look) {
  Inks k;
  const glm::vec3 fur = SafeLookColor(look.furColor);
  // Only the colorpoint coat is lightened, 35% of the way to white: a channel of 0.8 becomes 0.87.
  // The darker inks below start from the unlightened fur.
  k.fur = Opaque(look.pattern == CatPattern::kColorpoint ? glm::mix(fur, glm::vec3(1.0f), 0.35f) : fur);
  k.secondary = Opaque(SafeLookColor(look.secondaryColor));
  k.eye = Opaque(SafeLookColor(look.eyeColor));
  k.stripe = Opaque(fur * 0.55f);
  k.point = Opaque(glm::mix(fur * 0.35f, glm::vec3(0.22f, 0.14f, 0.1f), 0.4f));
  k.patchDark = Opaque(glm::mix(fur * 0.3f, glm::vec3(0.12f, 0.1f, 0.1f), 0.5f));
  // Tinted by the fur yet dark even on a white cat: a red channel of 1.0 gives 0.3 * 0.4 + 0.1 *
  // 0.6 = 0.18.
  k.outline = Opaque(glm::mix(fur * 0.3f, glm::vec3(0.1f, 0.08f, 0.14f), 0.6f));
  k.accessory = Opaque(SafeLookColor(look.accessoryColor));
  return k;
}

// One ear: its outer shape and the pink inside (none for folded ears); drawn for the left side
// and mirrored for the right.
struct Ear {
  Shape outer;
  Shape inner;
};

Ear MakeEar(CatEars ears, bool right) {
  const auto side = [right](glm::vec2 p) { return right ? Mirror(p) : p; };
  // Corners are written for the left ear and each is mirrored before the polygon is built, so both
  // ears come from one set of numbers.
  const auto polygon = [&](std::vector<glm::vec2> corners) {
    for (glm::vec2& corner : corners) corner = side(corner);
    return Polygon(std::move(corners));
  };
  switch (ears) {
    case CatEars::kRounded:
      return {Union(Circle(side({17.0f, 22.0f}), 8.5f), polygon({{11, 32}, {14, 20}, {26, 20}, {28, 26}})),
              Circle(side({17.5f, 23.0f}), 5.0f)};
    case CatEars::kFolded:
      return {polygon({{12, 29}, {18, 19}, {29, 22}, {21, 31}}), nullptr};
    case CatEars::kTufted:
      return {polygon({{11, 32}, {14, 7}, {28, 22}}), polygon({{15, 28}, {16, 13}, {24, 23}})};
    case CatEars::kPointed:
      // Leaves the switch for the return below, which also serves as the fallback for a value
      // without a case.
      break;
  }
  return {polygon({{11, 32}, {15, 10}, {28, 22}}), polygon({{15, 28}, {17, 15}, {24, 23}})};
}

// Every mark is intersected with the head, so it may be laid out past the edge without spilling
// onto the background. It has to run after the head is filled and before the face, which covers
// part of it.
void DrawPattern(Canvas& c, const CatLook& look, const Inks& k, const Shape& head) {
  switch (look.pattern) {
    case CatPattern::kStriped:
      for (const auto& [a, b] : {std::pair<glm::vec2, glm::vec2>{{26, 22}, {27.5f, 29}},
                                 {{32, 21}, {32, 30}},
                                 {{38, 22}, {36.5f, 29}}})
        c.Fill(Intersect(head, Segment(a, b, 1.5f)), k.stripe);
      for (const float y : {39.0f, 44.0f}) {
        // Starts at x = 9, about two units outside the head's left edge, so the clipped stripe
        // runs right up to the outline.
        c.Fill(Intersect(head, Segment({9, y}, {17, y + 0.5f}, 1.4f)), k.stripe);
        c.Fill(Intersect(head, Segment(Mirror({9, y}), Mirror({17, y + 0.5f}), 1.4f)), k.stripe);
      }
      break;
    case CatPattern::kPatched: {
      // The seed moves the patches as it moves them on the model.
      Random random(static_cast<std::uint64_t>(look.patternSeed) * 7919u + 3u);
      // Braces evaluate their contents from left to right, so x takes its random number before y.
      // Changing the order or number of draws would move the patches for existing seeds.
      const glm::vec2 light{18.0f + random.Range(-3.0f, 3.0f), 28.0f + random.Range(-3.0f, 3.0f)};
      const glm::vec2 dark{46.0f + random.Range(-3.0f, 3.0f), 30.0f + random.Range(-3.0f, 3.0f)};
      c.Fill(Intersect(head, Circle(light, 10.0f)), k.secondary);
      c.Fill(Intersect(head, Circle(dark, 8.5f)), k.patchDark);
      break;
    }
    case CatPattern::kColorpoint:
      // A wider ellipse at 75% strength goes under the full-strength one, giving the dark mask a
      // stepped edge instead of a hard one.
      c.Fill(Intersect(head, Ellipse({32.0f, 45.0f}, {14.0f, 11.5f})), Mix(k.fur, k.point, 0.75f));
      c.Fill(Intersect(head, Ellipse({32.0f, 46.0f}, {10.0f, 8.5f})), k.point);
      break;
    case CatPattern::kPlain:
      break;
  }
}

void DrawFace(Canvas& c, const CatLook& look, const Inks& k) {
  const bool colorpoint = look.pattern == CatPattern::kColorpoint;
  const glm::vec4 muzzle = colorpoint ? Mix(k.point, k.secondary, 0.25f) : k.secondary;
  c.Fill(Union(Circle({28.5f, 46.0f}, 5.2f), Circle({35.5f, 46.0f}, 5.2f)), muzzle);
  c.Fill(Polygon({{29.0f, 41.5f}, {35.0f, 41.5f}, {32.0f, 45.0f}}), kNose);
  c.Fill(Segment({32.0f, 45.0f}, {32.0f, 47.5f}, 0.7f), k.outline);
  for (const float side : {-1.0f, 1.0f}) {
    const glm::vec2 eye{32.0f + side * 9.0f, 36.0f};
    c.Fill(Grow(Ellipse(eye, {4.6f, 5.3f}), 1.0f), k.outline);
    c.Fill(Ellipse(eye, {4.6f, 5.3f}), k.eye);
    c.Fill(Ellipse(eye, {1.9f, 4.2f}), kPupil);
    // The highlight has the same offset in both eyes, not a mirrored one, so the light seems to
    // come from one side.
    c.Fill(Circle(eye + glm::vec2(1.4f, -2.0f), 1.2f), glm::vec4(1.0f));
    // Whiskers, pale so they show on dark and light fur alike.
    for (const float dy : {-1.5f, 1.5f}) {
      // Each pair fans out: the starts are 1.2 units apart in y (45.9 and 47.1) and the ends 4.2
      // (44.4 and 48.6).
      const glm::vec2 from{32.0f + side * 8.0f, 46.5f + dy * 0.4f};
      c.Fill(Segment(from, from + glm::vec2(side * 9.0f, dy), 0.45f), glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
    }
  }
}

// Worn things below the chin come before the head; the rest on top of it.
void DrawNeckwear(Canvas& c, const CatLook& look, const Inks& k) {
  switch (look.accessory) {
    case CatAccessory::kCollar: {
      const Shape band = RoundedBox({32.0f, 56.5f}, {14.0f, 2.8f}, 2.5f);
      c.Fill(Grow(band, 1.5f), k.outline);
      c.Fill(band, k.accessory);
      c.Fill(Grow(Circle({32.0f, 60.0f}, 2.6f), 1.2f), k.outline);
      c.Fill(Circle({32.0f, 60.0f}, 2.6f), kGold);
      break;
    }
    case CatAccessory::kScarf: {
      const Shape band = Union(RoundedBox({32.0f, 56.0f}, {17.0f, 4.0f}, 3.5f),
                               Polygon({{36, 56}, {44, 57}, {47, 63}, {39, 63}}));
      c.Fill(Grow(band, 1.5f), k.outline);
      c.Fill(band, k.accessory);
      c.Fill(Segment({14.0f, 56.0f}, {50.0f, 56.0f}, 0.8f), Mix(k.accessory, k.outline, 0.4f));
      break;
    }
    default:
      break;
  }
}

void DrawHeadwear(Canvas& c, const CatLook& look, const Inks& k) {
  const float outline = 1.5f;
  switch (look.accessory) {
    case CatAccessory::kBow: {
      const glm::vec2 knot{46.0f, 22.0f};
      const Shape bow = Union(Polygon({{46, 22}, {38, 15}, {39, 28}}), Polygon({{46, 22}, {54, 16}, {53, 29}}));
      c.Fill(Grow(bow, outline), k.outline);
      c.Fill(bow, k.accessory);
      c.Fill(Circle(knot, 2.6f), Mix(k.accessory, k.outline, 0.3f));
      break;
    }
    case CatAccessory::kFlower: {
      const glm::vec2 heart{17.0f, 24.0f};
      Shape petals = Circle(heart + glm::vec2(0.0f, -4.2f), 3.4f);
      for (int i = 1; i < 5; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
        // Angles run clockwise from straight up because y points down; i = 1 is 72 degrees, an
        // offset of about (4.0, -1.3). Neighbouring centres are 4.9 apart, less than two radii, so
        // the petals merge into one shape with a single outline.
        petals = Union(petals, Circle(heart + 4.2f * glm::vec2(std::sin(angle), -std::cos(angle)), 3.4f));
      }
      c.Fill(Grow(petals, outline), k.outline);
      c.Fill(petals, k.accessory);
      c.Fill(Circle(heart, 2.3f), kFlowerHeart);
      break;
    }
    case CatAccessory::kTopHat: {
      const Shape hat = Union(RoundedBox({32.0f, kHeadTop + 1.0f}, {13.0f, 2.0f}, 1.5f),
                              RoundedBox({32.0f, kHeadTop - 7.0f}, {8.0f, 8.0f}, 1.5f));
      c.Fill(Grow(hat, outline), k.outline);
      c.Fill(hat, k.accessory);
      c.Fill(shapes::Box({32.0f, kHeadTop - 2.0f}, {8.0f, 1.8f}), Mix(k.accessory, glm::vec4(0, 0, 0, 1), 0.55f));
      break;
    }
    case CatAccessory::kCrown: {
      // The base sits at y = 22, where the head's edge passes x = 22 and x = 42, so the crown's
      // corners meet the head without a gap.
      const float b = kHeadTop + 2.0f;
      const Shape crown = Polygon({{22, b}, {42, b}, {42, b - 6}, {38, b - 11}, {35, b - 6}, {32, b - 13},
                                   {29, b - 6}, {26, b - 11}, {22, b - 6}});
      c.Fill(Grow(crown, outline), k.outline);
      c.Fill(crown, kGold);
      c.Fill(Circle({32.0f, b - 3.0f}, 2.0f), k.accessory);
      break;
    }
    case CatAccessory::kGlasses:
      for (const float side : {-1.0f, 1.0f}) {
        // Must match the eye centres in DrawFace, or the lenses slide off the eyes.
        const glm::vec2 eye{32.0f + side * 9.0f, 36.0f};
        c.Fill(Ring(eye, 6.6f, 1.1f), k.accessory);
      }
      c.Fill(Segment({27.6f, 35.0f}, {36.4f, 35.0f}, 1.0f), k.accessory);
      break;
    default:
      break;
  }
}

}  // namespace

engine::ImageData CatPortrait(const CatLook& look, int size) {
  size = SafeSize(size);
  Canvas c(size, size, kGrid, kGrid);
  const Inks k = MakeInks(look);
  c.SetBleedColor(glm::vec3(k.outline));

  const Shape head = Ellipse(kHead, kHeadRadii);
  const Ear left = MakeEar(look.ears, false);
  const Ear right = MakeEar(look.ears, true);
  DrawNeckwear(c, look, k);
  // Head and ears are joined before growing, so one border surrounds the whole silhouette and no
  // line is drawn between them.
  c.Fill(Grow(Union(head, Union(left.outer, right.outer)), kOutline), k.outline);

  const bool colorpoint = look.pattern == CatPattern::kColorpoint;
  const glm::vec4 earInk = colorpoint ? k.point : k.fur;
  for (const Ear* ear : {&left, &right}) {
    c.Fill(ear->outer, earInk);
    // Folded ears have an empty inner shape, which must not be filled.
    if (ear->inner) c.Fill(ear->inner, Mix(kInnerEar, k.secondary, 0.35f));
  }
  if (look.ears == CatEars::kTufted) {
    // Starts at the tip of the tufted ear in MakeEar, (14, 7); move the two together.
    c.Fill(Segment({14.0f, 7.0f}, {13.0f, 2.5f}, 1.0f), k.stripe);
    c.Fill(Segment(Mirror({14.0f, 7.0f}), Mirror({13.0f, 2.5f}), 1.0f), k.stripe);
  }
  // Filled after the ears to hide their lower parts, so they seem to grow from behind the head.
  c.Fill(head, k.fur);
  DrawPattern(c, look, k, head);
  DrawFace(c, look, k);
  DrawHeadwear(c, look, k);
  return c.ToImage("cat_portrait");
}

engine::ImageData MapNoticePicture(PlatformShape shape, const glm::vec3& seaColor, int size) {
  size = SafeSize(size);
  // The key has to hold everything the drawing reads, or pictures that differ only in the omitted
  // input would share a key. The size is clamped beforehand, so 2000 and 1024 give the same key.
  return DrawnOnce(std::tuple(shape, seaColor.r, seaColor.g, seaColor.b, size), [&] {
    Canvas c(size, size, kGrid, kGrid);
    const glm::vec4 sea = Opaque(SafeLookColor(seaColor));
    const glm::vec4 rim = Mix(sea, Rgb(16, 20, 40), 0.7f);
    c.SetBleedColor(glm::vec3(rim));
    const glm::vec2 centre{32.0f, 32.0f};
    c.Fill(Circle(centre, 31.0f), rim);
    c.Fill(Circle(centre, 28.0f), sea);
    // Light ripples on the water.
    for (const glm::vec2 at : {glm::vec2{14.0f, 48.0f}, glm::vec2{48.0f, 14.0f}, glm::vec2{50.0f, 46.0f}})
      c.Fill(Intersect(Ring(at, 4.0f, 0.8f), shapes::HalfPlane(at + glm::vec2(-5, 0), at + glm::vec2(5, 0))),
             glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));

    std::vector<glm::vec2> outline = PlatformOutline(shape, 1.0f);
    float reach = 0.0f;
    for (const glm::vec2& p : outline) reach = std::max(reach, glm::length(p));
    // Scales the island so its farthest corner lies 19 units from the centre: a reach of 1.25
    // gives a factor of 15.2. With the lip of 2 it stays well inside the sea's radius of 28. The
    // floor on the reach prevents a division by zero when all points sit at the origin.
    for (glm::vec2& p : outline) p = centre + p * (19.0f / std::max(reach, 1e-3f));
    const Shape island = Polygon(outline);
    c.Fill(Grow(island, 2.0f), kGrassLip);
    c.Fill(island, kGrass);

    // A little pennant in the middle: the new ground to win.
    c.Fill(Segment({31.0f, 22.0f}, {31.0f, 38.0f}, 1.0f), Rgb(60, 44, 30));
    c.Fill(Polygon({{32.0f, 22.0f}, {42.0f, 25.5f}, {32.0f, 29.0f}}), kFlagRed);
    return c.ToImage("map_notice");
  });
}

}  // namespace content::procedural
