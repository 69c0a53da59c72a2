#pragma once
// Rich text and text measurement.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N>, <b>, <i>, each closed by
// </color>, </size>, </b>, </i>; values may stand in quotes. Tags nest; a closing tag must close
// the innermost open one. A tag that does not parse, or closes the wrong tag, shows as written
// (so a player name with '<' in it stays readable); tags left open run to the end of the text.
// This one grammar serves both layout's measuring and the desktop's drawing, so what is measured
// is what is drawn.
//
// Layout asks a TextMeasurer how large a text is. The desktop installs one that measures with
// its font; headless the estimate below stands in: a wide (CJK) sign is one em, other signs
// about half.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct RichTextStyle {
  float fontSize = 14.f;
  Color color = Color::White();
  bool bold = false;
  bool italic = false;
  friend bool operator==(const RichTextStyle&, const RichTextStyle&) = default;
};

// A stretch of text in one style.
struct TextRun {
  std::string text;  // UTF-8, tags removed
  RichTextStyle style;
};

// Splits text into runs. A tag colour's alpha is multiplied by the base alpha, so fading a text
// fades its tagged parts too; <size=N> sets N times sizeTagScale (a text drawn at a scale sizes
// its tags the same way). Neighbouring runs of equal style are merged and no run is empty.
std::vector<TextRun> ParseRichText(std::string_view text, const RichTextStyle& base,
                                   float sizeTagScale = 1.f);
// The text as it reads on screen, without its tags.
std::string StripRichText(std::string_view text);
// The value of a colour tag: "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "grey", ...).
std::optional<Color> ParseTagColor(std::string_view value);

struct TextMeasureRequest {
  std::string_view text;
  bool richText = true;
  float fontSize = 14.f;  // the units of the answer (canvas units for layout)
  bool bold = false;
  bool italic = false;
  float lineSpacing = 1.f;
  // Lines break between words (and between CJK signs) to fit; 0 or less: only at '\n'.
  float wrapWidth = 0.f;
  // Screen pixels per unit the text will be drawn at, for measurers that rasterise.
  float pixelScale = 1.f;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width of the widest line and height of all lines, in the request's units.
  virtual Vector2 Measure(const TextMeasureRequest& request) = 0;
};

// The headless estimate from glyph counts.
class EstimatingTextMeasurer final : public TextMeasurer {
 public:
  static constexpr float kNarrowEm = 0.55f;
  static constexpr float kSpaceEm = 0.3f;
  static constexpr float kWideEm = 1.f;
  static constexpr float kBoldExtraEm = 0.05f;
  static constexpr float kLineHeightEm = 1.2f;
  Vector2 Measure(const TextMeasureRequest& request) override;
};

// The measurer layout uses. Installing nullptr puts the estimate back; returns the old one.
TextMeasurer& ActiveTextMeasurer();
std::shared_ptr<TextMeasurer> SetTextMeasurer(std::shared_ptr<TextMeasurer> measurer);

}  // namespace engine
