#pragma once
// Interface pictures: the icons of counters, buttons and notices, and the plain sprites that
// panels, badges and effects are made of. RGBA, anti-aliased, transparent around the shape.
#include <glm/vec3.hpp>

#include "platform/render/image_data.h"

namespace content::procedural {

enum class IconKind {
  kCoin,
  kExperienceStar,
  kTrophy,
  kKnockout,  // a skull, for eliminations
  kLock,
  kPlay,   // white, for tinting
  kPause,  // white, for tinting
  kGear,   // white, for tinting
  kShopBag,
  kCalendar,  // the daily mission
  kVideo,     // a rewarded advert
};

inline constexpr int kIconSize = 64;

// A square icon, `size` pixels on a side (clamped to 8..1024). The glyph icons (play, pause,
// gear) are white so the interface tints them; the others carry their own colours and a dark
// outline so they read on any background.
engine::ImageData Icon(IconKind kind, int size = kIconSize);

// The game's own icon for desktop menus and launchers: a bumper ring on a sky-blue tile
// with a paw print in it, `size` pixels on a side (clamped to 8..1024).
engine::ImageData AppIcon(int size);

// A rank badge: a shield of `color` with a dark rim, a paw in the middle and `stars` stars
// (0 to 5) along its top. Higher ranks carry more stars and richer colours.
engine::ImageData RankBadge(const glm::vec3& color, int stars, int size = kIconSize);

// A white disc filling the square, for round badges and dots.
engine::ImageData CircleSprite(int size = kIconSize);

// A white band round the edge of the square (0.78 to 0.95 of its half-width), for the marker
// under the player's cat.
engine::ImageData RingSprite(int size = 128);

// A white rounded rectangle for nine-slice panels and buttons: corners of `PanelSliceBorder`
// pixels (at the default size), and rows and columns between the borders all alike so the
// middle stretches without seams.
inline constexpr int kPanelSliceBorder = 16;
engine::ImageData PanelSprite(int size = kIconSize);
// The nine-slice border in pixels for a panel sprite of `size`.
int PanelSliceBorder(int size = kIconSize);

// A white radial glow fading to nothing at the edge, for highlights behind rewards.
engine::ImageData GlowSprite(int size = kIconSize);

// An opaque, seamlessly tiling sea texture: blue water with lighter ripples and crests.
inline constexpr int kWaveTextureSize = 128;
engine::ImageData WaveTexture(int size = kWaveTextureSize);

}  // namespace content::procedural
