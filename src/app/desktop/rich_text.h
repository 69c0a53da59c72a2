#pragma once
// Rich text as the interface writes it: "<color=#FFD700>Gold</color> <size=40>big</size>".
// Parsing is pure so the rules are testable without a font or a window.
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

// "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "orange", "lightblue", ... case-insensitive,
// the names the original engine's rich text knows). Nothing for anything else.
std::optional<glm::vec4> ParseTextColor(std::string_view value);

// Splits text into runs. Tags: <color=X>...</color> (X as ParseTextColor, optionally in
// quotes), <size=N>...</size> (N pixels, times sizeTagScale), <b>...</b>, <i>...</i>; they
// nest. A tag colour's alpha is multiplied by the base alpha so fading the text fades the
// tagged parts too. A tag that does not parse, or a closing tag with nothing open, stays in
// the text as written; a tag left open styles the rest. Neighbouring runs of equal style are
// merged and empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base,
                                   float sizeTagScale = 1.0f);

}  // namespace engine::desktop
