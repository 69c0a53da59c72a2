/*
 * Draws the interface's icons, badges and plain sprites, and the sea's wave tile, in code at a
 * requested pixel size. Public functions clamp the size, set up a Canvas, paint shapes from back
 * to front and turn it into a named image. Apart from AppIcon they draw inside DrawnOnce, under a
 * key made of whatever changes the picture. Positions are in design units that the canvas maps to
 * pixels, so one drawing serves all sizes; WaveTexture alone works in pixels.
 */
#include "content/procedural/sprites.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <tuple>
#include <utility>

#include "content/procedural/canvas.h"
#include "content/procedural/drawn_once.h"
#include "content/procedural/mesh_builder.h"

namespace content::procedural {
namespace {

using shapes::Box;
using shapes::Circle;
using shapes::Grow;
using shapes::Intersect;
using shapes::Polygon;
using shapes::Ring;
using shapes::RoundedBox;
using shapes::Segment;
using shapes::Star;
using shapes::Subtract;
using shapes::Union;

// Icons are designed on a 64 x 64 grid, y down.
constexpr float kGrid = 64.0f;
constexpr glm::vec2 kCentre{32.0f, 32.0f};
// In design units, so outlines keep their proportion at every size. Outlined shapes need this much
// room before the edge of the grid.
constexpr float kOutline = 3.0f;

constexpr glm::vec4 kWhiteInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kShine{1.0f, 1.0f, 1.0f, 0.55f};

// Callers clamp before they build the DrawnOnce key, so 1024 and 2000 share one key as well as one
// picture.
int SafeSize(int size) {
  return std::clamp(size, 8, 1024);
}

// `t` is not clamped here; callers keep it within 0 to 1.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
  return a + (b - a) * t;
}

// Top-to-bottom gradient over the design grid.
std::function<glm::vec4(glm::vec2)> Vertical(const glm::vec4& top, const glm::vec4& bottom,
                                             float from = 4.0f, float to = 60.0f) {
  // Captures by value because the returned function outlives this call. `from` and `to` are
  // divided by their difference, so they must differ; above and below them the end colours hold.
  return [=](glm::vec2 p) {
    return Mix(top, bottom, std::clamp((p.y - from) / (to - from), 0.0f, 1.0f));
  };
}

// Draws the outline band first, then the shape over it.
void Outlined(Canvas& canvas, const Shape& shape, const std::function<glm::vec4(glm::vec2)>& fill,
              const glm::vec4& outline) {
  // The band is the whole grown shape, not a hollow ring; the second fill covers its middle.
  // Swapping the two would hide the shape.
  canvas.Fill(Grow(shape, kOutline), outline);
  canvas.Fill(shape, fill);
}

// Wraps one colour as a constant gradient. The wrapper holds `fill` by reference, so it must not
// be kept after this call.
void Outlined(Canvas& canvas, const Shape& shape, const glm::vec4& fill, const glm::vec4& outline) {
  Outlined(
      canvas, shape, [&fill](glm::vec2) { return fill; }, outline);
}

// A cat's paw print: a pad and four toes.
Shape Paw(glm::vec2 centre, float scale) {
  Shape paw = shapes::Circle(centre + glm::vec2(0.0f, 4.0f) * scale, 6.5f * scale);
  const glm::vec2 toes[] = {{-8.0f, -4.0f}, {-3.0f, -8.5f}, {3.0f, -8.5f}, {8.0f, -4.0f}};
  // The scale applies to offsets and radii alike, so the print keeps its proportions around
  // `centre`.
  for (const glm::vec2& toe : toes) paw = Union(paw, Circle(centre + toe * scale, 3.1f * scale));
  return paw;
}

void DrawCoin(Canvas& c) {
  const glm::vec4 rim = Rgb(140, 84, 16);
  // Takes the outermost colour, the one that meets the transparent surround. The other coloured
  // icons follow the same rule.
  c.SetBleedColor(glm::vec3(rim));
  c.Fill(Circle(kCentre, 29.0f), rim);
  // The face is 3 units smaller than the rim disc, and that difference is the visible edge.
  c.Fill(Circle(kCentre, 26.0f), Vertical(Rgb(255, 222, 96), Rgb(238, 164, 26)));
  c.Fill(Ring(kCentre, 19.5f, 1.5f), Rgb(214, 142, 22));
  c.Fill(Paw(kCentre + glm::vec2(0.0f, 1.0f), 1.1f), Rgb(218, 140, 20));
  // The circle in the upper left keeps only that part of a thin ring, leaving a curved glint.
  c.Fill(Intersect(Ring(kCentre, 22.5f, 1.6f), Circle({20.0f, 18.0f}, 12.0f)), kShine);
}

void DrawStar(Canvas& c) {
  const glm::vec4 outline = Rgb(22, 62, 150);
  c.SetBleedColor(glm::vec3(outline));
  const glm::vec2 centre{32.0f, 34.0f};
  // Growing a shape by a distance also rounds its corners, so the star is drawn smaller and then
  // grown by 2.5.
  const Shape star = Grow(Star(centre, 25.0f, 11.0f, 5), 2.5f);
  Outlined(c, star, Vertical(Rgb(140, 228, 255), Rgb(36, 144, 236), 8.0f, 58.0f), outline);
  c.Fill(Grow(Star(centre + glm::vec2(-2.0f, -3.0f), 11.0f, 5.0f, 5), 1.0f),
         glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
}

void DrawTrophy(Canvas& c) {
  const glm::vec4 outline = Rgb(110, 64, 10);
  c.SetBleedColor(glm::vec3(outline));
  const Shape bowl =
      Grow(Polygon({{18, 10}, {46, 10}, {44, 24}, {37, 34}, {27, 34}, {20, 24}}), 1.5f);
  // Each box covers only the outer side of its ring, x from 4 to 18 on the left and 46 to 60 on
  // the right, so no ring shows through the bowl.
  const Shape handles =
      Union(Intersect(Ring({18.0f, 19.0f}, 7.0f, 2.2f), Box({11.0f, 19.0f}, {7.0f, 12.0f})),
            Intersect(Ring({46.0f, 19.0f}, 7.0f, 2.2f), Box({53.0f, 19.0f}, {7.0f, 12.0f})));
  const Shape stem = Box({32.0f, 39.0f}, {3.0f, 5.0f});
  const Shape plate = RoundedBox({32.0f, 44.5f}, {8.0f, 2.0f}, 1.0f);
  const Shape base = RoundedBox({32.0f, 51.0f}, {12.0f, 5.0f}, 2.0f);
  // Joined before outlining so that one outline runs round the whole cup, with no lines where the
  // parts meet.
  const Shape cup = Union(Union(Union(bowl, handles), Union(stem, plate)), base);
  Outlined(c, cup, Vertical(Rgb(255, 224, 90), Rgb(232, 150, 20), 8.0f, 56.0f), outline);
  c.Fill(Star({32.0f, 21.0f}, 6.5f, 2.8f, 5), Rgb(255, 246, 180));
  c.Fill(Segment({23.5f, 14.0f}, {25.0f, 25.0f}, 1.5f), kShine);
}

void DrawSkull(Canvas& c) {
  const glm::vec4 ink = Rgb(40, 40, 52);
  c.SetBleedColor(glm::vec3(ink));
  const Shape head =
      Union(Circle({32.0f, 27.0f}, 19.0f), RoundedBox({32.0f, 45.0f}, {11.0f, 8.0f}, 4.0f));
  Outlined(c, head, Vertical(Rgb(252, 250, 240), Rgb(222, 214, 192)), ink);
  // Crossed-out eyes: knocked out, not dead.
  for (const float x : {24.5f, 39.5f}) {
    c.Fill(Segment({x - 4.5f, 23.5f}, {x + 4.5f, 32.5f}, 1.9f), ink);
    c.Fill(Segment({x + 4.5f, 23.5f}, {x - 4.5f, 32.5f}, 1.9f), ink);
  }
  c.Fill(Grow(Polygon({{32.0f, 35.5f}, {29.8f, 39.5f}, {34.2f, 39.5f}}), 0.6f), ink);
  for (const float x : {27.5f, 32.0f, 36.5f}) c.Fill(Segment({x, 45.0f}, {x, 51.0f}, 0.9f), ink);
}

void DrawLock(Canvas& c) {
  const glm::vec4 outline = Rgb(62, 50, 40);
  c.SetBleedColor(glm::vec3(outline));
  // The ring is cut at y = 25 and straight legs carry on from 24.5 to 33.5, at the ring's radius
  // and thickness. They overlap both the arch and the body, whose top is at 31, so no gap shows.
  const Shape shackle =
      Union(Intersect(Ring({32.0f, 25.0f}, 11.0f, 3.0f), Box({32.0f, 16.0f}, {16.0f, 9.0f})),
            Union(Box({21.0f, 29.0f}, {3.0f, 4.5f}), Box({43.0f, 29.0f}, {3.0f, 4.5f})));
  const Shape body = RoundedBox({32.0f, 44.0f}, {18.0f, 13.0f}, 4.0f);
  // Outlines both parts at once because they have different fills. Calling Outlined for each would
  // draw the body's outline across the shackle.
  c.Fill(Grow(Union(shackle, body), kOutline), outline);
  c.Fill(shackle, Vertical(Rgb(236, 238, 244), Rgb(160, 166, 180), 10.0f, 34.0f));
  c.Fill(body, Vertical(Rgb(255, 214, 80), Rgb(230, 150, 24), 31.0f, 57.0f));
  c.Fill(Union(Circle({32.0f, 41.0f}, 4.0f),
               Polygon({{30.2f, 42.0f}, {33.8f, 42.0f}, {35.0f, 51.0f}, {29.0f, 51.0f}})),
         outline);
}

void DrawPlay(Canvas& c) {
  c.Fill(Grow(Polygon({{24.0f, 17.0f}, {48.0f, 32.0f}, {24.0f, 47.0f}}), 4.0f), kWhiteInk);
}

void DrawPause(Canvas& c) {
  c.Fill(RoundedBox({23.0f, 32.0f}, {6.5f, 19.0f}, 3.0f), kWhiteInk);
  c.Fill(RoundedBox({41.0f, 32.0f}, {6.5f, 19.0f}, 3.0f), kWhiteInk);
}

void DrawGear(Canvas& c) {
  constexpr int kTeeth = 8;
  // A shape is a function from a point to a distance, and the smallest distance over several
  // shapes is that of their union. This one joins eight turned copies of a single tooth.
  const Shape teeth = [](glm::vec2 p) {
    const glm::vec2 d = p - kCentre;
    float best = 1e30f;
    for (int i = 0; i < kTeeth; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / kTeeth;
      // The point in the frame of a tooth pointing along angle a.
      const glm::vec2 local(std::cos(a) * d.x + std::sin(a) * d.y,
                            -std::sin(a) * d.x + std::cos(a) * d.y);
      // Turning the point instead of the box lets one box serve all teeth. It spans 15.5 to 28.5
      // from the centre, so it is rooted in the disc of radius 20 and stands 8.5 clear of it.
      best = std::min(best, RoundedBox({22.0f, 0.0f}, {6.5f, 4.8f}, 1.5f)(local));
    }
    return best;
  };
  // The hole is cut after the teeth are joined, so it goes through everything.
  c.Fill(Subtract(Union(Circle(kCentre, 20.0f), teeth), Circle(kCentre, 8.0f)), kWhiteInk);
}

void DrawShopBag(Canvas& c) {
  const glm::vec4 outline = Rgb(92, 28, 48);
  c.SetBleedColor(glm::vec3(outline));
  // The box ends at the ring's centre, y = 24, so only the upper arch is left above the bag.
  const Shape handle =
      Intersect(Ring({32.0f, 24.0f}, 9.5f, 2.4f), Box({32.0f, 14.0f}, {14.0f, 10.0f}));
  const Shape bag =
      Grow(Polygon({{15.0f, 24.0f}, {49.0f, 24.0f}, {52.0f, 53.0f}, {12.0f, 53.0f}}), 2.0f);
  // As with the lock, a shared outline comes first, then the handle, then the bag over the
  // handle's ends.
  c.Fill(Grow(Union(handle, bag), kOutline), outline);
  c.Fill(handle, Rgb(190, 60, 86));
  c.Fill(bag, Vertical(Rgb(255, 124, 146), Rgb(226, 66, 100), 22.0f, 56.0f));
  c.Fill(Box({32.0f, 25.5f}, {19.0f, 1.6f}), Rgb(200, 56, 86));
  c.Fill(Paw({32.0f, 40.0f}, 0.85f), kWhiteInk);
}

void DrawCalendar(Canvas& c) {
  const glm::vec4 outline = Rgb(50, 52, 64);
  c.SetBleedColor(glm::vec3(outline));
  const Shape page = RoundedBox({32.0f, 36.0f}, {23.0f, 21.0f}, 5.0f);
  Outlined(c, page, kWhiteInk, outline);
  // Intersecting with the page makes the red band follow its rounded top corners; a plain box
  // would stick out.
  c.Fill(Intersect(page, Box({32.0f, 20.0f}, {23.0f, 6.0f})), Rgb(228, 62, 64));
  for (const float x : {21.0f, 43.0f}) c.Fill(Segment({x, 9.0f}, {x, 19.0f}, 2.4f), outline);
  const glm::vec4 cell = Rgb(206, 210, 222);
  for (const float y : {35.0f, 47.0f}) {
    for (const float x : {20.0f, 32.0f, 44.0f})
      c.Fill(RoundedBox({x, y}, {4.0f, 4.0f}, 1.2f), cell);
  }
  // Today's tick.
  c.Fill(Segment({39.0f, 46.5f}, {43.0f, 50.5f}, 2.0f), Rgb(40, 170, 80));
  // Starts where the first stroke ended, so the rounded ends merge into one tick over the last
  // cell.
  c.Fill(Segment({43.0f, 50.5f}, {50.0f, 41.0f}, 2.0f), Rgb(40, 170, 80));
}

void DrawVideo(Canvas& c) {
  const glm::vec4 outline = Rgb(70, 24, 40);
  c.SetBleedColor(glm::vec3(outline));
  const Shape body = RoundedBox({27.0f, 33.0f}, {18.0f, 14.0f}, 4.5f);
  // The lens starts at about x = 42.5 once grown, inside the body's right edge at 45, so the two
  // join without a gap.
  const Shape lens = Grow(Polygon({{44.0f, 33.0f}, {56.0f, 23.5f}, {56.0f, 42.5f}}), 1.5f);
  Outlined(c, Union(body, lens), Vertical(Rgb(255, 110, 110), Rgb(214, 50, 70), 16.0f, 50.0f),
           outline);
  c.Fill(Grow(Polygon({{22.0f, 25.5f}, {34.0f, 33.0f}, {22.0f, 40.5f}}), 1.5f), kWhiteInk);
}

// A kind without a case here gets the name "icon", and one without a case in Icon gives an undrawn
// image, so a new kind needs both.
std::string IconName(IconKind kind) {
  switch (kind) {
    case IconKind::kCoin:
      return "icon_coin";
    case IconKind::kExperienceStar:
      return "icon_experience";
    case IconKind::kTrophy:
      return "icon_trophy";
    case IconKind::kKnockout:
      return "icon_knockout";
    case IconKind::kLock:
      return "icon_lock";
    case IconKind::kPlay:
      return "icon_play";
    case IconKind::kPause:
      return "icon_pause";
    case IconKind::kGear:
      return "icon_gear";
    case IconKind::kShopBag:
      return "icon_shop";
    case IconKind::kCalendar:
      return "icon_daily";
    case IconKind::kVideo:
      return "icon_video";
  }
  return "icon";
}

}  // namespace

// Drawn afresh on every call, unlike the other images here.
engine::ImageData AppIcon(int size) {
  size = SafeSize(size);
  Canvas c(size, size, kGrid, kGrid);
  const glm::vec4 outline = Rgb(24, 74, 140);
  c.SetBleedColor(glm::vec3(outline));
  const Shape tile = RoundedBox(kCentre, {29.0f, 29.0f}, 11.0f);
  Outlined(c, tile, Vertical(Rgb(120, 196, 255), Rgb(46, 132, 220)), outline);
  // The ring: a soft shadow, white and grey bands, a highlight along its top.
  const glm::vec2 ringCentre = kCentre + glm::vec2(0.0f, 2.0f);
  // Lies 2.5 units lower than the ring and is painted first, so only its lower rim shows.
  c.Fill(Ring(ringCentre + glm::vec2(0.0f, 2.5f), 17.0f, 7.0f), glm::vec4(0.0f, 0.1f, 0.3f, 0.3f));
  c.Fill(Ring(ringCentre, 17.0f, 7.0f), Rgb(246, 246, 250));
  // Steps of two pick every second of eight 45-degree sectors for grey; the others stay white from
  // the fill above.
  for (int band = 0; band < 8; band += 2) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(band) / 8.0f;
    const float a1 = glm::two_pi<float>() * static_cast<float>(band + 1) / 8.0f;
    // The wedge is a flat-ended triangle. Its end comes as near as 30 * cos(22.5 degrees), about
    // 27.7, still beyond the ring's outer edge at 24, so the grey band is not cut short.
    const Shape wedge = Polygon({ringCentre, ringCentre + 30.0f * glm::vec2(std::cos(a0), std::sin(a0)),
                                 ringCentre + 30.0f * glm::vec2(std::cos(a1), std::sin(a1))});
    c.Fill(Intersect(Ring(ringCentre, 17.0f, 7.0f), wedge), Rgb(176, 182, 198));
  }
  c.Fill(Intersect(Ring(ringCentre, 20.0f, 1.6f), Circle({22.0f, 16.0f}, 14.0f)), kShine);
  // An orange paw inside the ring, the colour of the first cat.
  const Shape paw = Paw(ringCentre + glm::vec2(0.0f, 1.0f), 0.95f);
  // Painted last because, outline included, the paw reaches about 14 units from the ring's centre
  // and overlaps the ring's inner edge at 10.
  Outlined(c, paw, Rgb(242, 158, 66), Rgb(120, 60, 10));
  return c.ToImage("ringpaw icon " + std::to_string(size));
}

engine::ImageData Icon(IconKind kind, int size) {
  // Must come before the key is made, as the lambda draws with the same clamped size.
  size = SafeSize(size);
  return DrawnOnce(std::pair(kind, size), [&] {
    Canvas canvas(size, size, kGrid, kGrid);
    switch (kind) {
      case IconKind::kCoin:
        DrawCoin(canvas);
        break;
      case IconKind::kExperienceStar:
        DrawStar(canvas);
        break;
      case IconKind::kTrophy:
        DrawTrophy(canvas);
        break;
      case IconKind::kKnockout:
        DrawSkull(canvas);
        break;
      case IconKind::kLock:
        DrawLock(canvas);
        break;
      case IconKind::kPlay:
        DrawPlay(canvas);
        break;
      case IconKind::kPause:
        DrawPause(canvas);
        break;
      case IconKind::kGear:
        DrawGear(canvas);
        break;
      case IconKind::kShopBag:
        DrawShopBag(canvas);
        break;
      case IconKind::kCalendar:
        DrawCalendar(canvas);
        break;
      case IconKind::kVideo:
        DrawVideo(canvas);
        break;
    }
    return canvas.ToImage(IconName(kind));
  });
}

engine::ImageData RankBadge(const glm::vec3& color, int stars, int size) {
  size = SafeSize(size);
  // The key holds the star count as passed, before it is clamped: 5 and 7 are separate keys for
  // the same picture.
  return DrawnOnce(std::tuple(color.r, color.g, color.b, stars, size), [&] {
    Canvas canvas(size, size, kGrid, kGrid);
    const glm::vec4 face(color, 1.0f);
    // 60% of the way to a near-black violet, so the rim suits any badge colour and stays darker
    // than a bright one.
    const glm::vec4 rim = Mix(face, glm::vec4(0.1f, 0.08f, 0.16f, 1.0f), 0.6f);
    canvas.SetBleedColor(glm::vec3(rim));
    const Shape shield = Grow(Polygon({{14, 14}, {50, 14}, {50, 34}, {32, 56}, {14, 34}}), 4.0f);
    Outlined(canvas, shield, Vertical(Mix(face, kWhiteInk, 0.35f), face, 10.0f, 56.0f), rim);
    canvas.Fill(Paw({32.0f, 36.0f}, 1.0f), Mix(face, rim, 0.7f));
    stars = std::clamp(stars, 0, 5);
    for (int i = 0; i < stars; ++i) {
      // Spread evenly over the shield's top edge, centred.
      const float x = 32.0f + (static_cast<float>(i) - static_cast<float>(stars - 1) / 2.0f) * 9.0f;
      // Stars are 9 units apart around x = 32: one sits at 32, three at 23, 32 and 41, five from
      // 14 to 50.
      canvas.Fill(Grow(Star({x, 18.0f}, 4.6f, 2.0f, 5), 0.6f), Rgb(255, 240, 150));
    }
    canvas.Fill(Segment({19.0f, 14.0f}, {19.0f, 30.0f}, 1.4f), kShine);
    return canvas.ToImage("rank_badge");
  });
}

engine::ImageData CircleSprite(int size) {
  size = SafeSize(size);
  return DrawnOnce(size, [&] {
    Canvas canvas(size, size, kGrid, kGrid);
    // Half a unit short of the grid's edge, to leave room for a soft rim.
    canvas.Fill(Circle(kCentre, 31.5f), kWhiteInk);
    return canvas.ToImage("circle");
  });
}

engine::ImageData RingSprite(int size) {
  size = SafeSize(size);
  return DrawnOnce(size, [&] {
    Canvas canvas(size, size, kGrid, kGrid);
    const float radius = 32.0f * 0.865f;
    // The band runs from about 25 to 30.4 units, 0.78 to 0.95 of the half width.
    const float halfWidth = 32.0f * 0.085f;
    // Three teeth on the inside of the band, so the ring's turn under the cat can be seen.
    Shape ring = Ring(kCentre, radius, halfWidth);
    for (int i = 0; i < 3; ++i) {
      const float turn = glm::radians(120.0f * static_cast<float>(i));
      // Measured from straight up, because y points down: turn 0 gives (0, -1).
      const glm::vec2 out(std::sin(turn), -std::cos(turn));
      const glm::vec2 side(-out.y, out.x);
      const glm::vec2 base = kCentre + out * radius;
      // The tooth's base lies on the middle of the band, hidden inside it, so only the tip shows,
      // about 4.3 units inside the inner edge.
      ring = Union(ring, Polygon({base + side * 4.0f, base - side * 4.0f,
                                  kCentre + out * (radius - 7.0f)}));
    }
    canvas.Fill(ring, kWhiteInk);
    return canvas.ToImage("ring");
  });
}

// Scales the border from design units to pixels, with the same clamp as PanelSprite so that it
// fits the image: at 128 pixels it is twice the constant, and a size of 4 counts as 8. The
// constant must cover the 13.5 units that the panel's inset and corner take up.
int PanelSliceBorder(int size) {
  return static_cast<int>(std::lround(static_cast<float>(kPanelSliceBorder) *
                                      static_cast<float>(SafeSize(size)) / kGrid));
}

engine::ImageData PanelSprite(int size) {
  size = SafeSize(size);
  return DrawnOnce(size, [&] {
    Canvas canvas(size, size, kGrid, kGrid);
    // The corner stays inside the slice border; the half-pixel inset softens the straight edges.
    canvas.Fill(RoundedBox(kCentre, {31.5f, 31.5f}, 13.0f), kWhiteInk);
    return canvas.ToImage("panel");
  });
}

engine::ImageData GlowSprite(int size) {
  size = SafeSize(size);
  return DrawnOnce(size, [&] {
    Canvas canvas(size, size, kGrid, kGrid);
    canvas.Paint([](glm::vec2 p) {
      const float r = glm::distance(p, kCentre) / 32.0f;
      // The second factor brings the glow to exactly 0 at the edge; the exponential alone would
      // stop at about 0.03 and leave a visible rim. Beyond the edge that factor turns negative,
      // hence the cut. Halfway out, alpha is about 0.31.
      const float alpha = r >= 1.0f ? 0.0f : std::exp(-3.5f * r * r) * (1.0f - r * r);
      return glm::vec4(1.0f, 1.0f, 1.0f, alpha);
    });
    return canvas.ToImage("glow");
  });
}

engine::ImageData WaveTexture(int size) {
  size = SafeSize(size);
  return DrawnOnce(size, [&] {
    // One design unit per pixel here, so dividing by `grid` gives 0 to 1 across the tile.
    const auto grid = static_cast<float>(size);
    Canvas canvas(size, size, grid, grid);
    canvas.Paint([grid](glm::vec2 p) {
      // Whole numbers of waves across the tile in each direction, so it repeats without a seam.
      struct Wave {
        // kx and ky must be whole numbers to keep the tile seamless, and their signs set the
        // slant. Amplitudes are relative and the phase is in radians.
        float kx, ky, amplitude, phase;
      };
      constexpr Wave kWaves[] = {{2, 1, 0.34f, 0.0f}, {-1, 3, 0.28f, 1.3f}, {3, -2, 0.2f, 2.1f},
                                 {5, 4, 0.1f, 0.7f},  {-6, 5, 0.06f, 2.9f}, {1, -7, 0.05f, 4.0f}};
      const glm::vec2 uv = p / grid;
      float height = 0.0f;
      float total = 0.0f;
      for (const Wave& w : kWaves) {
        height +=
            w.amplitude * std::sin(glm::two_pi<float>() * (w.kx * uv.x + w.ky * uv.y) + w.phase);
        // Dividing by the sum, 1.03 for these waves, keeps the thresholds below valid when waves
        // are added or changed.
        total += w.amplitude;
      }
      height /= total;  // -1..1
      const glm::vec4 deep = Rgb(30, 112, 182);
      const glm::vec4 water = Rgb(52, 148, 210);
      const glm::vec4 crest = Rgb(166, 218, 244);
      glm::vec4 color = Mix(deep, water, std::clamp(height * 0.5f + 0.5f, 0.0f, 1.0f));
      // The crest colour starts at a height of 0.45 and is complete at 0.65.
      const float ridge = std::clamp((height - 0.45f) / 0.2f, 0.0f, 1.0f);
      // Smoothstep, which eases in and out so the crest has no hard edge: a height of 0.5 gives a
      // ridge of 0.25 and a mix of about 0.16.
      color = Mix(color, crest, ridge * ridge * (3.0f - 2.0f * ridge));
      // Foam needs heights from 0.78 to 0.9, reached only where most waves peak together, so it
      // stays in small flecks.
      const float foam = std::clamp((height - 0.78f) / 0.12f, 0.0f, 1.0f);
      // At most 80% white, so some crest colour remains in the thickest foam.
      return Mix(color, kWhiteInk, foam * 0.8f);
    });
    return canvas.ToImage("sea_waves");
  });
}

}  // namespace content::procedural
