/*
 * Draws the medal picture for a finishing place. PlaceBadge gives DrawnOnce a key of place and
 * clamped size along with the drawing routine, which takes its three colours from LookOf and lays
 * shapes over one another from back to front, so the order of the fills decides what stays
 * visible.
 */
#include "content/procedural/place_badges.h"

#include <algorithm>
#include <string>
#include <utility>

#include "content/procedural/canvas.h"
#include "content/procedural/drawn_once.h"

namespace content::procedural {

namespace {

struct MedalLook {
  glm::vec4 face;
  glm::vec4 rim;
  glm::vec4 ribbon;
};

MedalLook LookOf(int place) {
  auto rgb = [](int r, int g, int b) { return glm::vec4(r / 255.f, g / 255.f, b / 255.f, 1.f); };
  switch (place) {
    case 0:
      return {rgb(255, 214, 64), rgb(196, 132, 16), rgb(230, 60, 70)};
    case 1:
      return {rgb(226, 232, 240), rgb(140, 150, 168), rgb(60, 120, 220)};
    case 2:
      return {rgb(226, 150, 92), rgb(150, 84, 40), rgb(60, 170, 110)};
    default:
      return {rgb(150, 170, 190), rgb(84, 100, 120), rgb(110, 110, 130)};
  }
}

}  // namespace

engine::ImageData PlaceBadge(int place, int size) {
  // Clamping comes before the key is built, so sizes 5000 and 1024 ask for the same picture.
  size = std::clamp(size, 8, 1024);
  return DrawnOnce(std::pair(place, size), [&] {
    const MedalLook look = LookOf(place);
    // Designed on a 64 x 64 grid, y down: the ribbon hangs from the top, the medal below it.
    Canvas canvas(size, size, 64.f, 64.f);
    canvas.SetBleedColor(glm::vec3(look.rim));
    canvas.Fill(shapes::Polygon({{16, 2}, {28, 2}, {38, 30}, {26, 30}}), look.ribbon);
    // Scaling by 0.8 also lowers alpha to 0.8; adding 0.2 brings it back to 1, so this strip is
    // darker yet opaque.
    canvas.Fill(shapes::Polygon({{48, 2}, {36, 2}, {26, 30}, {38, 30}}), look.ribbon * 0.8f +
                                                                            glm::vec4(0, 0, 0, 0.2f));
    canvas.Fill(shapes::Circle({32.f, 40.f}, 21.f), look.rim);
    // Radius 17 over 21 leaves a ring of rim 4 units wide.
    canvas.Fill(shapes::Circle({32.f, 40.f}, 17.f), look.face);
    canvas.Fill(shapes::Star({32.f, 40.f}, 11.f, 4.8f, 5), look.rim);
    canvas.Fill(shapes::Segment({21.f, 33.f}, {25.f, 28.f}, 1.6f), glm::vec4(1.f, 1.f, 1.f, 0.5f));
    return canvas.ToImage("place_badge_" + std::to_string(place + 1));
  });
}

}  // namespace content::procedural
