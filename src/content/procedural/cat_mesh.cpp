/*
 * Models a seated cat as one vertex-coloured mesh from a CatLook. CatAssembler appends scaled
 * spheres, cones, tubes and other primitives to a shared MeshBuilder, part by part, and repaints
 * the body, head and tail with a fur pattern computed from each vertex's position. The body step
 * also makes the random patches that the head and ears read later, so it must run first. Colours
 * from the look are cleaned before use, so the shades mixed from them stay in range.
 */
#include "content/procedural/cat_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>
#include <utility>
#include <vector>

#include "content/procedural/mesh_builder.h"
#include "content/procedural/primitives.h"
#include "content/procedural/random.h"

namespace content::procedural {
namespace {

// Where the big parts sit (metres, cat facing +Z).
constexpr glm::vec3 kBodyCentre{0.0f, 0.24f, -0.03f};
constexpr glm::vec3 kBodyRadii{0.21f, 0.24f, 0.22f};
constexpr glm::vec3 kHeadCentre{0.0f, kCatHeadCentreHeight, 0.05f};
constexpr glm::vec3 kHeadRadii{0.235f, 0.205f, 0.2f};

constexpr glm::vec3 kPupil{0.04f, 0.035f, 0.06f};
constexpr glm::vec3 kNose{0.95f, 0.52f, 0.58f};
constexpr glm::vec3 kInnerEarPink{1.0f, 0.68f, 0.74f};
constexpr glm::vec3 kGold{0.98f, 0.78f, 0.24f};
constexpr glm::vec3 kFlowerHeart{1.0f, 0.86f, 0.22f};
// The neck, between the body's top and the head's underside: the height of a collar and its
// half-widths across and front to back.
constexpr float kNeckHeight = 0.405f;
constexpr glm::vec3 kNeckCentre{0.0f, kNeckHeight, 0.0f};
constexpr float kNeckRadius = 0.16f;
// Stretches the neck ring from front to back: 0.16 across becomes about 0.171 in depth.
constexpr float kNeckDepthStretch = 1.07f;

glm::vec4 Opaque(const glm::vec3& color) {
  return {color, 1.0f};
}

// Columns are the scaled axes, so a unit sphere becomes an oriented ellipsoid.
glm::mat4 Frame(const glm::vec3& origin, const glm::vec3& x, const glm::vec3& y, const glm::vec3& z,
                const glm::vec3& scale) {
  // The axes are expected to be unit length and perpendicular, so that the scale holds the part's
  // true half-sizes.
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(x * scale.x, 0.0f);
  m[1] = glm::vec4(y * scale.y, 0.0f);
  m[2] = glm::vec4(z * scale.z, 0.0f);
  m[3] = glm::vec4(origin, 1.0f);
  return m;
}

glm::mat4 At(const glm::vec3& origin, const glm::vec3& scale) {
  return Frame(origin, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, scale);
}

// Frame whose Y is `up` and whose Z leans towards `towards`.
glm::mat4 Along(const glm::vec3& origin, const glm::vec3& up, const glm::vec3& towards,
                const glm::vec3& scale) {
  const glm::vec3 y = glm::normalize(up);
  // Removes the part of the wish that runs along Y, leaving Z square to it. If nothing is left,
  // because the two were parallel, world +Z is taken instead of normalising a zero vector.
  glm::vec3 z = towards - y * glm::dot(towards, y);
  z = glm::length(z) > 1e-5f ? glm::normalize(z) : glm::vec3(0, 0, 1);
  const glm::vec3 x = glm::cross(y, z);
  return Frame(origin, x, y, z, scale);
}

struct SurfaceSpot {
  glm::vec3 point;
  glm::vec3 normal;
};

// A point on the head ellipsoid seen from its centre along `direction`.
SurfaceSpot OnHead(const glm::vec3& direction) {
  // The direction is taken on the unit sphere and then stretched, so (0, 1, 0) gives the crown of
  // the head, 0.205 above its centre. The normal divides by the radii, as it must on an ellipsoid.
  // A zero direction is not allowed.
  const glm::vec3 unit = glm::normalize(direction);
  return {kHeadCentre + unit * kHeadRadii, glm::normalize(unit / kHeadRadii)};
}

float Smooth(float edge0, float edge1, float x) {
  // The edges may be given in falling order, which reverses the ramp: with 0.25 and -0.1, an x of
  // 0.25 gives 0 and an x of -0.1 gives 1. They must differ, since their difference is the
  // divisor.
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
  return a + (b - a) * t;
}

// Centripetal-free Catmull-Rom through the control points, `perSpan` samples per span.
std::vector<glm::vec3> SmoothPath(const std::vector<glm::vec3>& controls, int perSpan) {
  std::vector<glm::vec3> path;
  // Indexes past either end repeat the end point, so the first and last spans need no special
  // case.
  const auto at = [&](int i) {
    return controls[static_cast<std::size_t>(
        std::clamp(i, 0, static_cast<int>(controls.size()) - 1))];
  };
  const int spans = static_cast<int>(controls.size()) - 1;
  for (int s = 0; s < spans; ++s) {
    // t stops short of 1 because the next span begins with that same point. The final control is
    // added after the loops, so five controls at six samples give 4 * 6 + 1 = 25 points.
    for (int k = 0; k < perSpan; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(perSpan);
      const glm::vec3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
      const float t2 = t * t;
      const float t3 = t2 * t;
      path.push_back(0.5f *
                     ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                      (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
    }
  }
  path.push_back(controls.back());
  return path;
}

// The colours every painted part draws from.
struct Palette {
  glm::vec3 fur;
  glm::vec3 secondary;
  glm::vec3 eye;
  glm::vec3 stripe;  // darker fur
  glm::vec3 point;   // colourpoint extremities
  glm::vec3 patchDark;
};

Palette MakePalette(const CatLook& look) {
  Palette p;
  // The three chosen colours are cleaned before the others are derived from them, so a NaN cannot
  // spread into the mixed shades.
  p.fur = SafeLookColor(look.furColor);
  p.secondary = SafeLookColor(look.secondaryColor);
  p.eye = SafeLookColor(look.eyeColor);
  p.stripe = p.fur * 0.55f;
  // Pulling towards a fixed brown keeps the points dark on pale fur: pure white gives a red of
  // 0.35 * 0.6 + 0.22 * 0.4 = 0.298.
  p.point = Mix(p.fur * 0.35f, glm::vec3(0.22f, 0.14f, 0.1f), 0.4f);
  p.patchDark = Mix(p.fur * 0.3f, glm::vec3(0.12f, 0.1f, 0.1f), 0.5f);
  return p;
}

// Patches are spots on the unit sphere of a part: a direction and an angular size.
struct Patch {
  glm::vec3 direction;
  float cosine;
  bool dark;
};

std::vector<Patch> MakePatches(std::uint32_t seed, int count, std::uint32_t part) {
  // The part number shifts the seed, so the body and head of one cat get different patches. The
  // product is widened to 64 bits and does not wrap.
  Random random(static_cast<std::uint64_t>(seed) * 7919u + part);
  std::vector<Patch> patches;
  for (int i = 0; i < count; ++i) {
    // The offsets favour directions that point up and backwards, which leaves the face and belly
    // clearer.
    glm::vec3 d(random.Signed(), random.Signed() * 0.8f + 0.2f, random.Signed() - 0.4f);
    // A direction this short cannot be normalised reliably, so it becomes straight up.
    if (glm::length(d) < 1e-3f) d = glm::vec3(0, 1, 0);
    // Storing the cosine of the angular radius, 0.45 to 0.8 radians, lets the test be a plain dot
    // product. Odd patches are dark and even ones take the secondary colour.
    patches.push_back({glm::normalize(d), std::cos(random.Range(0.45f, 0.8f)), i % 2 == 1});
  }
  return patches;
}

glm::vec3 ApplyPatches(const std::vector<Patch>& patches, const Palette& palette,
                       const glm::vec3& direction, glm::vec3 color) {
  // Later patches cover earlier ones where they overlap. Each edge fades over 0.04 of cosine
  // either side, and the direction must have unit length for the comparison to hold.
  for (const Patch& patch : patches) {
    const float inside =
        Smooth(patch.cosine - 0.04f, patch.cosine + 0.04f, glm::dot(patch.direction, direction));
    color = Mix(color, patch.dark ? palette.patchDark : palette.secondary, inside);
  }
  return color;
}

// Builds one cat. It keeps a reference to the look, which must outlive it, and adds to one builder
// throughout, so an instance is meant for a single Build call.
class CatAssembler {
 public:
  explicit CatAssembler(const CatLook& look) : look_(look), palette_(MakePalette(look)) {}

  engine::MeshData Build() {
    // The body comes first because it fills headPatches_, which HeadFur reads while the head is
    // painted and the ear colour is chosen.
    AddBody();
    AddHead();
    AddEyes();
    AddEars();
    AddTail();
    AddAccessory();
    return builder_.Build();
  }

 private:
  // Appends a part in one colour and returns where its vertices start, for painting.
  std::uint32_t Add(const engine::MeshData& part, const glm::mat4& transform,
                    const glm::vec3& color) {
    // The count must be read before appending, as it is the index the part's first vertex will
    // get.
    const std::uint32_t first = builder_.VertexCount();
    builder_.Append(part, transform, Opaque(color));
    return first;
  }

  bool Colorpoint() const { return look_.pattern == CatPattern::kColorpoint; }

  // Fur of the body and haunches, with the pattern laid on.
  glm::vec3 BodyFur(const glm::vec3& p) const {
    // Dividing by the radii maps the body to a unit sphere, so patches and masks work on
    // directions whatever the body's proportions.
    const glm::vec3 fromCentre = (p - kBodyCentre) / kBodyRadii;
    const glm::vec3 direction = glm::normalize(fromCentre);
    switch (look_.pattern) {
      case CatPattern::kStriped: {
        // Bands around the back, wavy with the angle so they look painted, not machined.
        const float angle = std::atan2(p.x, p.z + 0.05f);
        // The stripes repeat every 0.11 m of height, and the inner sine shifts them by up to 0.025
        // m around the body.
        const float band =
            std::sin((p.y + 0.025f * std::sin(angle * 3.0f)) * glm::two_pi<float>() / 0.11f);
        // The falling ramp keeps stripes off the chest: none where direction.z is 0.25 or more,
        // full strength from -0.1 backwards.
        const float back = Smooth(0.25f, -0.1f, direction.z);
        return Mix(palette_.fur, palette_.stripe, Smooth(0.2f, 0.5f, band) * back);
      }
      case CatPattern::kPatched:
        return ApplyPatches(bodyPatches_, palette_, direction, palette_.fur);
      case CatPattern::kColorpoint:
        // Colourpoint fur is lightened by 35 % towards white, so the dark extremities stand out.
        // The head and the root of the tail use the same mix to match.
        return Mix(palette_.fur, glm::vec3(1.0f), 0.35f);
      case CatPattern::kPlain:
        break;
    }
    return palette_.fur;
  }

  glm::vec3 HeadFur(const glm::vec3& p) const {
    const glm::vec3 direction = glm::normalize((p - kHeadCentre) / kHeadRadii);
    switch (look_.pattern) {
      case CatPattern::kStriped: {
        // Three forehead marks and a band behind the ears.
        const float forehead = Smooth(0.05f, 0.35f, direction.y) * Smooth(-0.2f, 0.3f, direction.z);
        // The cosine peaks at x = 0 and at every 0.1 m to either side, and the forehead mask
        // limits where those peaks show.
        const float marks = Smooth(0.3f, 0.6f, std::cos(p.x * glm::two_pi<float>() / 0.1f));
        const float nape =
            Smooth(0.2f, 0.5f, std::sin(direction.y * 9.0f)) * Smooth(0.1f, -0.3f, direction.z);
        // The larger of the two weights is taken, not their sum, so the mix never goes past the
        // full stripe colour.
        return Mix(palette_.fur, palette_.stripe, std::max(forehead * marks, nape));
      }
      case CatPattern::kPatched:
        return ApplyPatches(headPatches_, palette_, direction, palette_.fur);
      case CatPattern::kColorpoint: {
        // The mask darkens towards the muzzle.
        const float mask =
            Smooth(0.55f, 0.85f, glm::dot(direction, glm::normalize(glm::vec3(0, -0.35f, 1))));
        // The mask is full within about 32 degrees of a direction slightly below straight ahead
        // and gone beyond about 57 degrees.
        return Mix(Mix(palette_.fur, glm::vec3(1.0f), 0.35f), palette_.point, mask);
      }
      case CatPattern::kPlain:
        break;
    }
    return palette_.fur;
  }

  // Paws and muzzle share this colour, so they change together with the pattern.
  glm::vec3 Extremity() const { return Colorpoint() ? palette_.point : palette_.secondary; }

  void AddBody() {
    // Patches are made for all patterns but read by the patched one. Two of the body's four are
    // dark, and one of the head's two.
    bodyPatches_ = MakePatches(look_.patternSeed, 4, 1);
    headPatches_ = MakePatches(look_.patternSeed, 2, 2);
    // A cat fills a hundred-odd pixels of a picture drawn at 540x960 at most, and a software
    // renderer pays for every triangle twice a frame (the shadow and the picture). The body's
    // painted bands run up it, so it keeps its rings and loses columns; the haunches, chest and
    // other small round parts carry no pattern and are coarser still, yet round on screen.
    const engine::MeshData ball = Sphere(1.0f, 20, 20);
    const engine::MeshData smallBall = Sphere(1.0f, 14, 10);
    const std::uint32_t body = Add(ball, At(kBodyCentre, kBodyRadii), palette_.fur);
    // Haunches give the seated silhouette from above.
    for (const float side : {-1.0f, 1.0f}) {
      Add(smallBall, At({side * 0.14f, 0.1f, -0.03f}, {0.1f, 0.1f, 0.15f}), palette_.fur);
    }
    // Painting covers the vertices from the body's first one onwards, so it must come after the
    // haunches, which share the fur, and before the chest and legs, which would lose their own
    // colours.
    builder_.Paint(body, [this](const glm::vec3& p, const glm::vec2&, const glm::vec4&) {
      return Opaque(BodyFur(p));
    });
    // Chest and belly.
    Add(smallBall, At({0.0f, 0.25f, 0.075f}, {0.15f, 0.19f, 0.13f}),
        Colorpoint() ? Mix(palette_.fur, glm::vec3(1.0f), 0.55f) : palette_.secondary);
    // Front legs and paws.
    const engine::MeshData leg = Capsule(0.045f, 0.26f, 10, 3);
    const engine::MeshData paw = Sphere(1.0f, 10, 7);
    for (const float side : {-1.0f, 1.0f}) {
      Add(leg, At({side * 0.075f, 0.14f, 0.14f}, glm::vec3(1.0f)),
          Colorpoint() ? palette_.point : palette_.fur);
      Add(paw, At({side * 0.075f, 0.035f, 0.175f}, {0.055f, 0.04f, 0.07f}), Extremity());
      // This outer pair, further back, shows the hind paws peeping out from under the haunches.
      Add(paw, At({side * 0.16f, 0.035f, 0.06f}, {0.05f, 0.035f, 0.065f}), Extremity());
    }
  }

  void AddHead() {
    // The forehead marks repeat across the head, so it keeps its columns and loses rings.
    const engine::MeshData ball = Sphere(1.0f, 32, 16);
    const std::uint32_t head = Add(ball, At(kHeadCentre, kHeadRadii), palette_.fur);
    // The head is painted before the muzzle and nose are added, so the pattern does not run over
    // them.
    builder_.Paint(head, [this](const glm::vec3& p, const glm::vec2&, const glm::vec4&) {
      return Opaque(HeadFur(p));
    });
    const engine::MeshData small = Sphere(1.0f, 12, 8);
    for (const float side : {-1.0f, 1.0f}) {
      // The two pads are 0.066 in half-width but 0.052 off centre, so they overlap in the middle
      // and leave no gap under the nose.
      Add(small, At({side * 0.052f, 0.49f, 0.218f}, {0.066f, 0.055f, 0.052f}), Extremity());
    }
    Add(small, At({0.0f, 0.455f, 0.2f}, {0.05f, 0.035f, 0.045f}), Extremity());
    Add(Sphere(1.0f, 8, 6), At({0.0f, 0.527f, 0.262f}, {0.032f, 0.022f, 0.022f}), kNose);
  }

  void AddEyes() {
    const engine::MeshData ball = Sphere(1.0f, 16, 10);
    for (const float side : {-1.0f, 1.0f}) {
      // The glasses use this same direction to sit in front of the eyes, so change both together.
      const SurfaceSpot spot = OnHead({side * 0.4f, 0.2f, 0.9f});
      const glm::mat4 iris = Along(spot.point, {0, 1, 0}, spot.normal, {0.056f, 0.066f, 0.022f});
      Add(ball, iris, palette_.eye);
      // World up with its part along the normal removed, which gives the upward direction lying on
      // the head's surface.
      const glm::vec3 up = glm::normalize(glm::vec3(0, 1, 0) - spot.normal * spot.normal.y);
      const glm::vec3 across = glm::cross(up, spot.normal);
      const engine::MeshData bead = Sphere(1.0f, 8, 6);  // pupils and glints are tiny
      // Each layer stands out slightly further than the one below: the iris is 0.022 thick from
      // the surface, the pupil reaches 0.008 + 0.02 = 0.028 and the glint 0.030. Equal depths
      // would make them flicker or hide one another.
      Add(bead, Along(spot.point + spot.normal * 0.008f, up, spot.normal, {0.028f, 0.05f, 0.02f}),
          kPupil);
      // The sideways shift is not multiplied by side, so both glints lie towards +X, as if lit by
      // one light.
      Add(bead,
          Along(spot.point + spot.normal * 0.022f + up * 0.024f + across * (0.014f), up,
                spot.normal, {0.014f, 0.014f, 0.008f}),
          glm::vec3(1.0f));
    }
  }

  void AddEars() {
    // The fur is sampled at a single spot, on the +X side, so both ears match even when a patch or
    // stripe covers one side of the head.
    const glm::vec3 earColor =
        Colorpoint() ? palette_.point : HeadFur(OnHead({0.5f, 0.82f, 0.05f}).point);
    const glm::vec3 innerColor = Mix(kInnerEarPink, palette_.secondary, 0.35f);
    for (const float side : {-1.0f, 1.0f}) {
      const SurfaceSpot base = OnHead({side * 0.52f, 0.8f, 0.06f});
      // Ears lean out a little more than the head's surface does.
      const glm::vec3 axis = glm::normalize(base.normal + glm::vec3(side * 0.12f, 0.25f, 0.0f));
      switch (look_.ears) {
        case CatEars::kPointed:
        case CatEars::kTufted: {
          const float height = look_.ears == CatEars::kTufted ? 0.19f : 0.17f;
          const engine::MeshData cone = Frustum(0.09f, 0.0f, height, 12);
          // The cone is centred on its own middle, so half its height moves its base to the head
          // and the 0.03 sinks it in, which hides the seam. A pointed ear of 0.17 then rises 0.14
          // above the surface.
          const glm::vec3 centre = base.point + axis * (height * 0.5f - 0.03f);
          Add(cone, Along(centre, axis, {0, 0, 1}, {1.0f, 1.0f, 0.55f}), earColor);
          // The inner ear is a smaller, flatter copy moved forward, so it shows at the front and
          // not from behind.
          Add(cone,
              Along(centre + glm::vec3(0, 0, 0.018f) - axis * 0.01f, axis, {0, 0, 1},
                    {0.62f, 0.8f, 0.3f}),
              innerColor);
          if (look_.ears == CatEars::kTufted) {
            // The ear's tip is 0.16 out from the head, and the tuft spans about 0.1525 to 0.2075,
            // so the two overlap slightly and stay joined.
            Add(Frustum(0.018f, 0.0f, 0.055f, 8),
                Along(base.point + axis * (height - 0.01f), axis, {0, 0, 1}, glm::vec3(1.0f)),
                palette_.stripe);
          }
          break;
        }
        case CatEars::kRounded: {
          // A blunt cone whose tip is a ball: a soft, round-tipped ear.
          const float height = 0.12f;
          const glm::vec3 centre = base.point + axis * (height * 0.5f - 0.03f);
          const glm::vec3 tip = centre + axis * (height * 0.5f);
          Add(Frustum(0.09f, 0.035f, height, 12, false),
              Along(centre, axis, {0, 0, 1}, {1.0f, 1.0f, 0.55f}), earColor);
          // The ball matches the cone's top: its radius is the same 0.035, and its depth is that
          // times the cone's flattening, 0.035 * 0.55 = 0.0193.
          Add(Sphere(1.0f, 8, 6), Along(tip, axis, {0, 0, 1}, {0.035f, 0.035f, 0.0193f}),
              earColor);
          Add(Frustum(0.09f, 0.035f, height, 12),
              Along(centre + glm::vec3(0, 0, 0.018f) - axis * 0.01f, axis, {0, 0, 1},
                    {0.6f, 0.75f, 0.3f}),
              innerColor);
          break;
        }
        case CatEars::kFolded: {
          // Folded ears lie forward against the head, tips down.
          const engine::MeshData ball = Sphere(1.0f, 12, 8);
          const glm::vec3 forward = glm::normalize(glm::vec3(side * 0.25f, -0.2f, 1.0f));
          // Here Y runs forward and Z follows the head's normal, so the ear is long towards the
          // face and thin away from the skull.
          Add(ball,
              Along(base.point + base.normal * 0.01f, forward, base.normal,
                    {0.075f, 0.085f, 0.035f}),
              earColor);
          break;
        }
      }
    }
  }

  // Sweeps a tube along a smoothed path, then colours it by how far along it a vertex lies. The
  // paths begin at z = -0.17, inside the body, so the root is hidden.
  void AddTail() {
    std::vector<glm::vec3> controls;
    float thickness = 0.045f;
    switch (look_.tail) {
      case CatTail::kLong:
        controls = {{0.0f, 0.09f, -0.17f},
                    {0.06f, 0.1f, -0.36f},
                    {0.2f, 0.2f, -0.46f},
                    {0.29f, 0.4f, -0.42f},
                    {0.28f, 0.55f, -0.32f}};
        thickness = 0.052f;
        break;
      case CatTail::kFluffy:
        controls = {{0.0f, 0.09f, -0.17f},
                    {0.06f, 0.13f, -0.38f},
                    {0.18f, 0.3f, -0.46f},
                    {0.24f, 0.5f, -0.4f}};
        thickness = 0.085f;
        break;
      case CatTail::kShort:
        controls = {{0.0f, 0.1f, -0.17f}, {0.0f, 0.15f, -0.26f}, {0.0f, 0.2f, -0.3f}};
        thickness = 0.06f;
        break;
      case CatTail::kCurled:
        // Up the back and over into a loose hook; tighter than the tail is thick would fold.
        controls = {{0.0f, 0.09f, -0.17f},
                    {0.03f, 0.14f, -0.36f},
                    {0.07f, 0.36f, -0.46f},
                    {0.1f, 0.56f, -0.38f},
                    {0.11f, 0.55f, -0.22f}};
        thickness = 0.05f;
        break;
    }
    const std::vector<glm::vec3> path = SmoothPath(controls, 6);
    std::vector<float> radii;
    const auto n = static_cast<float>(path.size() - 1);
    // One radius is made per path point, so the two lists must stay the same length. t runs from 0
    // at the body to 1 at the tip.
    for (std::size_t i = 0; i < path.size(); ++i) {
      const float t = static_cast<float>(i) / n;
      float r = thickness * (1.0f - 0.2f * t);
      // A fluffy tail swells in the middle: the factor is 0.75 at the root, peaks at 1.2 a little
      // past halfway and is about 0.95 before the tip is rounded.
      if (look_.tail == CatTail::kFluffy)
        r *= 0.75f + 0.45f * std::sin(t * glm::pi<float>() * 0.85f);
      // Round the tip off.
      if (t > 0.85f) r *= std::sqrt(std::max(0.12f, 1.0f - std::pow((t - 0.85f) / 0.15f, 2.0f)));
      // Over the last 15 % the radius follows a quarter circle. The floor of 0.12 leaves about 35
      // % of the width at the very end, so the tube does not shrink to a point.
      radii.push_back(r);
    }
    // The path is already in the cat's coordinates, so the transform is the identity.
    const std::uint32_t first = Add(Tube(path, radii, 10), glm::mat4(1.0f), palette_.fur);
    const bool whiteTip = look_.tail == CatTail::kLong || look_.tail == CatTail::kFluffy;
    builder_.Paint(first, [this, whiteTip](const glm::vec3& p, const glm::vec2& uv,
                                           const glm::vec4&) {
      // Along the tube v runs 0..1 from the body to the tip.
      const float along = uv.y;
      glm::vec3 color = BodyFur(kBodyCentre + glm::normalize(p - kBodyCentre) * kBodyRadii);
      switch (look_.pattern) {
        case CatPattern::kStriped:
          // The sine gives nearly five bands along the length, as 30 / 6.28 is about 4.8.
          color = Mix(palette_.fur, palette_.stripe, Smooth(0.1f, 0.5f, std::sin(along * 30.0f)));
          break;
        case CatPattern::kColorpoint:
          // The tail starts in the body's pale shade and reaches the full point colour by 35 % of
          // its length, so no seam shows at the root.
          color = Mix(Mix(palette_.fur, glm::vec3(1.0f), 0.35f), palette_.point,
                      Smooth(0.0f, 0.35f, along));
          break;
        case CatPattern::kPatched:
        case CatPattern::kPlain:
          color = palette_.fur;
          break;
      }
      // The tip takes the secondary colour, which need not be white, over the last fifth.
      // Colourpoint tails are left out because their tips must stay dark.
      if (whiteTip && !Colorpoint())
        color = Mix(color, palette_.secondary, Smooth(0.8f, 0.86f, along));
      return Opaque(color);
    });
  }

  // Two directions along the head's surface at a spot: one level with the ground, one up it.
  static std::pair<glm::vec3, glm::vec3> Tangents(const glm::vec3& normal) {
    // On a vertical normal the cross product vanishes, so X is used. Both results have unit length
    // and lie in the surface.
    glm::vec3 level = glm::cross(normal, glm::vec3(0, 1, 0));
    level = glm::length(level) > 1e-4f ? glm::normalize(level) : glm::vec3(1, 0, 0);
    return {level, glm::normalize(glm::cross(level, normal))};
  }

  void AddAccessory() {
    const glm::vec3 color = SafeLookColor(look_.accessoryColor);
    switch (look_.accessory) {
      case CatAccessory::kNone:
        break;
      case CatAccessory::kCollar:
        Add(Torus(kNeckRadius, 0.022f, 24, 6), At(kNeckCentre, {1.0f, 1.0f, kNeckDepthStretch}),
            color);
        // The bell stays gold whatever accessory colour the look asks for.
        Add(Sphere(0.036f, 10, 7), At({0.0f, kNeckHeight - 0.035f, 0.2f}, glm::vec3(1.0f)), kGold);
        break;
      case CatAccessory::kScarf: {
        Add(Torus(kNeckRadius + 0.006f, 0.04f, 24, 8),
            At(kNeckCentre, {1.0f, 1.0f, kNeckDepthStretch}), color);
        // The loose end lies on the chest, a little to one side.
        const glm::vec3 hang = glm::normalize(glm::vec3(0.18f, 1.0f, 0.3f));
        // The end is darkened to 85 % so it reads as a separate layer, and is flattened front to
        // back to lie on the chest.
        Add(Capsule(0.042f, 0.17f, 10, 3), Along({0.07f, 0.305f, 0.205f}, hang, {0, 0, 1}, {1.2f, 1.0f, 0.45f}),
            color * 0.85f);
        break;
      }
      case CatAccessory::kBow: {
        const SurfaceSpot spot = OnHead({0.62f, 0.62f, 0.45f});
        const auto [level, up] = Tangents(spot.normal);
        const engine::MeshData ball = Sphere(1.0f, 10, 7);
        const glm::vec3 centre = spot.point + spot.normal * 0.018f;
        for (const float side : {-1.0f, 1.0f}) {
          const glm::vec3 loop = glm::normalize(level * side + up * 0.25f);
          // Each loop is centred 0.048 out and reaches 0.052 back, so the two meet under the knot.
          Add(ball, Along(centre + loop * 0.048f, spot.normal, loop, {0.034f, 0.02f, 0.052f}), color);
        }
        Add(ball, Along(centre + spot.normal * 0.006f, spot.normal, level, {0.022f, 0.022f, 0.022f}),
            color * 0.8f);
        break;
      }
      case CatAccessory::kTopHat: {
        // The hat leans slightly to +X and backwards. Its parts are all placed along this one
        // axis, so changing it tilts the hat as a whole.
        const glm::vec3 up = glm::normalize(glm::vec3(0.12f, 1.0f, -0.04f));
        const glm::vec3 base{0.0f, kHeadCentre.y + kHeadRadii.y, kHeadCentre.z};
        Add(Cylinder(0.1f, 0.014f, 24), Along(base, up, {0, 0, 1}, glm::vec3(1.0f)), color);
        Add(Cylinder(0.068f, 0.15f, 20), Along(base + up * 0.075f, up, {0, 0, 1}, glm::vec3(1.0f)),
            color);
        // The band is slightly wider than the hat's 0.068, which keeps the two surfaces from
        // coinciding and flickering.
        Add(Cylinder(0.071f, 0.03f, 20, false),
            Along(base + up * 0.025f, up, {0, 0, 1}, glm::vec3(1.0f)), color * 0.45f);
        break;
      }
      case CatAccessory::kCrown: {
        const glm::vec3 up = glm::normalize(glm::vec3(0.0f, 1.0f, -0.08f));
        // The crown is sunk 0.01 below the top of the head, so its rim does not float above the
        // curve.
        const glm::vec3 base{0.0f, kHeadCentre.y + kHeadRadii.y - 0.01f, kHeadCentre.z};
        constexpr float kRadius = 0.092f;
        Add(Frustum(kRadius - 0.006f, kRadius, 0.05f, 20, false),
            Along(base, up, {0, 0, 1}, glm::vec3(1.0f)), kGold);
        const engine::MeshData point = Frustum(0.022f, 0.0f, 0.05f, 8);
        for (int i = 0; i < 5; ++i) {
          const float angle = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
          const glm::vec3 around{std::sin(angle) * kRadius, 0.0f, std::cos(angle) * kRadius};
          // The band ends 0.025 above the base, and points 0.05 tall centred at 0.05 start at that
          // height. They are 72 degrees apart, and the first is at the front above the gem.
          Add(point, Along(base + around + up * 0.05f, up, {0, 0, 1}, glm::vec3(1.0f)), kGold);
        }
        Add(Sphere(0.02f, 8, 6), At(base + glm::vec3(0.0f, 0.0f, kRadius + 0.004f), glm::vec3(1.0f)),
            color);
        break;
      }
      case CatAccessory::kFlower: {
        const SurfaceSpot spot = OnHead({-0.62f, 0.62f, 0.45f});
        const auto [level, up] = Tangents(spot.normal);
        const engine::MeshData ball = Sphere(1.0f, 8, 6);
        const glm::vec3 centre = spot.point + spot.normal * 0.012f;
        for (int i = 0; i < 5; ++i) {
          const float angle = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
          const glm::vec3 out = level * std::cos(angle) + up * std::sin(angle);
          // Petals are centred 0.03 out with the same half-length, so all five meet in the middle,
          // where the heart covers the joint.
          Add(ball, Along(centre + out * 0.03f, spot.normal, out, {0.026f, 0.012f, 0.03f}), color);
        }
        Add(ball, Along(centre + spot.normal * 0.008f, spot.normal, level, glm::vec3(0.018f)),
            kFlowerHeart);
        break;
      }
      case CatAccessory::kGlasses: {
        std::array<glm::vec3, 2> inner{};
        for (const float side : {-1.0f, 1.0f}) {
          const SurfaceSpot spot = OnHead({side * 0.4f, 0.2f, 0.9f});
          // Averaging the head's normal with straight ahead turns the lenses more to the front
          // than the eyes they cover.
          const glm::vec3 facing = glm::normalize(spot.normal + glm::vec3(0, 0, 1));
          const glm::vec3 rimCentre = spot.point + facing * 0.03f;
          Add(Torus(0.066f, 0.009f, 20, 5), Along(rimCentre, facing, {0, 1, 0}, glm::vec3(1.0f)),
              color);
          // Stores the point on each rim nearest the other lens, 0.062 in from its centre and so
          // just within the 0.066 rim. The bridge's ends are thereby buried in the frame.
          inner[side < 0.0f ? 0 : 1] = rimCentre + glm::vec3(-side * 0.062f, 0.006f, 0.0f);
        }
        Add(Tube({inner[0], inner[1]}, {0.008f}, 6), glm::mat4(1.0f), color);
        break;
      }
    }
  }

  const CatLook& look_;
  Palette palette_;
  std::vector<Patch> bodyPatches_;
  std::vector<Patch> headPatches_;
  MeshBuilder builder_{"cat"};
};

}  // namespace

glm::vec3 SafeLookColor(const glm::vec3& color) {
  glm::vec3 safe;
  for (int i = 0; i < 3; ++i) {
    // The finite test must come first, because clamping a NaN returns NaN. For example (1.4, -0.2,
    // NaN) becomes (1, 0, 0.5).
    safe[i] = std::isfinite(color[i]) ? std::clamp(color[i], 0.0f, 1.0f) : 0.5f;
  }
  return safe;
}

engine::MeshData Cat(const CatLook& look) {
  // A fresh assembler for each call means no patches or vertices carry over. It lives until the
  // end of this statement, so its reference to the look stays valid.
  return CatAssembler(look).Build();
}

}  // namespace content::procedural
