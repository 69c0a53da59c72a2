#pragma once
// Rich text as the renderer draws it: "<color=#FFD700>Gold</color> <size=40>big</size>".
// The grammar is the engine's (platform/ui/rich_text.h), the one layout measures with, so a text
// is drawn exactly as it was measured; this only speaks the renderer's types (glm colours, sizes
// in pixels).
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::desktop {

// How a stretch of text looks. Equal styles rasterise with the same font.
struct TextStyle {
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  float size = 28.0f;  // pixels
  bool bold = false;
  bool italic = false;

  bool operator==(const TextStyle&) const = default;
};

// A stretch of UTF-8 text in one style.
struct TextRun {
  std::string text;
  TextStyle style;

  bool operator==(const TextRun&) const = default;
};

// A colour tag's value as engine::ParseTagColor reads it ("#RRGGBB", "#RRGGBBAA" or a colour
// name); nothing for anything else.
std::optional<glm::vec4> ParseTextColor(std::string_view value);

// engine::ParseRichText in the renderer's types: tag colours fade with the base alpha, <size=N>
// is N times sizeTagScale pixels, neighbouring runs of equal style are merged, none is empty.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base,
                                   float sizeTagScale = 1.0f);

}  // namespace engine::desktop
