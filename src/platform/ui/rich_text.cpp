/*
 * Splits tagged text into runs of one style each and estimates the room a text takes without
 * consulting a font. ParseRichText walks the bytes, asks ReadTag what a '<' begins, and keeps a
 * stack of the styles to go back to. EstimatingTextMeasurer::Measure turns the runs into glyphs,
 * hands them to LineBreaker one hard line at a time, and reads the size after the last. The
 * installed measurer is shared by the whole process: ActiveTextMeasurer reaches it and
 * SetTextMeasurer replaces it.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/ui/utf8.h"

namespace engine {

namespace {

enum class TagKind { kColor, kSize, kBold, kItalic };

struct ParsedTag {
  TagKind kind = TagKind::kBold;
  bool closing = false;
  Color color;
  float size = 0.f;
  std::size_t length = 0;  // bytes from '<' to '>' inclusive
};

// Folds ASCII letters only, so the result does not depend on the locale and other bytes must match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::optional<TagKind> KindOf(std::string_view name) {
  if (EqualsIgnoreCase(name, "color")) return TagKind::kColor;
  if (EqualsIgnoreCase(name, "size")) return TagKind::kSize;
  if (EqualsIgnoreCase(name, "b")) return TagKind::kBold;
  if (EqualsIgnoreCase(name, "i")) return TagKind::kItalic;
  return std::nullopt;
}

// Strips one matching pair of quotes. A lone or mismatched quote stays in the value, which then
// fails to parse, so the tag shows as written.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Expects '<' at the given position. An empty result tells the caller to keep that '<' as text.
// The body runs to the first '>': in "1 < 2 > 0" it is " 2 ", which names no tag, so both signs
// stay visible.
std::optional<ParsedTag> ReadTag(std::string_view text, std::size_t at) {
  const std::size_t end = text.find('>', at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(at + 1, end - at - 1);
  ParsedTag tag;
  tag.length = end - at + 1;
  if (!body.empty() && body.front() == '/') {
    const auto kind = KindOf(body.substr(1));
    if (!kind) return std::nullopt;
    tag.kind = *kind;
    tag.closing = true;
    return tag;
  }
  const std::size_t equals = body.find('=');
  // Without '=' the position is npos and substr takes the whole body, so this one call serves tags
  // with and without a value.
  const auto kind = KindOf(body.substr(0, equals));
  if (!kind) return std::nullopt;
  tag.kind = *kind;
  const bool hasValue = equals != std::string_view::npos;
  if (tag.kind == TagKind::kBold || tag.kind == TagKind::kItalic) {
    if (hasValue) return std::nullopt;
    return tag;
  }
  if (!hasValue) return std::nullopt;
  const std::string_view value = Unquote(body.substr(equals + 1));
  if (tag.kind == TagKind::kColor) {
    const auto color = ParseTagColor(value);
    if (!color) return std::nullopt;
    tag.color = *color;
    return tag;
  }
  float size = 0.f;
  const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The number must use up the whole value, so 12px is refused. from_chars also accepts inf and
  // nan, which the finite check keeps out of the layout sums.
  if (ec != std::errc() || ptr != value.data() + value.size() || !std::isfinite(size) ||
      size <= 0.f)
    return std::nullopt;
  tag.size = size;
  return tag;
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

struct NamedColor {
  const char* name;
  unsigned rgb;
};
// The array size must match the entries: a slot left over would hold a null name, and the lookup
// makes a string_view of each name it reaches.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00FFFF},   {"black", 0x000000},     {"blue", 0x0000FF},    {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},   {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF},
    {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xFFA500},
    {"purple", 0x800080}, {"red", 0xFF0000},       {"silver", 0xC0C0C0},  {"teal", 0x008080},
    {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
}};

float Channel(unsigned value, int shift) {
  return static_cast<float>((value >> shift) & 0xFFu) / 255.f;
}

}  // namespace

// Six digits get FF appended as alpha, so both lengths end up packed as RRGGBBAA: #FF8000 becomes
// 0xFF8000FF, giving red 1, green 128/255, blue 0, alpha 1. Named colours have no alpha byte, so
// their shifts start at 16 instead of 24.
std::optional<Color> ParseTagColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    unsigned packed = 0;
    for (char c : hex) {
      const auto digit = HexDigit(c);
      if (!digit) return std::nullopt;
      packed = (packed << 4) | static_cast<unsigned>(*digit);
    }
    if (hex.size() == 6) packed = (packed << 8) | 0xFFu;
    return Color{Channel(packed, 24), Channel(packed, 16), Channel(packed, 8), Channel(packed, 0)};
  }
  for (const NamedColor& named : kNamedColors)
    if (EqualsIgnoreCase(value, named.name))
      return Color{Channel(named.rgb, 16), Channel(named.rgb, 8), Channel(named.rgb, 0), 1.f};
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const RichTextStyle& base,
                                   float sizeTagScale) {
  // Holds the whole style from before the tag, so closing restores it without knowing what the tag
  // changed.
  struct Open {
    TagKind kind;
    RichTextStyle before;
  };
  std::vector<TextRun> runs;
  std::vector<Open> open;
  RichTextStyle current = base;
  std::string pending;
  // Files the gathered text under the current style, so it must run before current changes. Bold
  // inside bold changes nothing, and the merge then keeps the text in one run.
  auto flush = [&] {
    if (pending.empty()) return;
    if (!runs.empty() && runs.back().style == current) {
      runs.back().text += pending;
    } else {
      runs.push_back({std::move(pending), current});
    }
    pending.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    // Scanning bytes is enough for UTF-8: '<' is ASCII and cannot occur inside a multi-byte sign,
    // so no sign is cut in two.
    if (text[at] == '<') {
      if (const auto tag = ReadTag(text, at)) {
        if (!tag->closing) {
          flush();
          open.push_back({tag->kind, current});
          switch (tag->kind) {
            case TagKind::kColor:
              current.color = tag->color;
              // Multiplies by the base alpha, not the enclosing tag's: with base alpha 0.5, a tag
              // alpha of 0.5 gives 0.25 at any depth.
              current.color.a *= base.color.a;
              break;
            case TagKind::kSize:
              current.fontSize = tag->size * sizeTagScale;
              break;
            case TagKind::kBold:
              current.bold = true;
              break;
            case TagKind::kItalic:
              current.italic = true;
              break;
          }
          at += tag->length;
          continue;
        }
        // When this does not match, control falls through and the '<' is kept as text, with the
        // rest of the tag following byte by byte.
        if (!open.empty() && open.back().kind == tag->kind) {
          flush();
          current = open.back().before;
          open.pop_back();
          at += tag->length;
          continue;
        }
      }
    }
    pending.push_back(text[at]);
    ++at;
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string plain;
  for (const TextRun& run : ParseRichText(text, RichTextStyle{})) plain += run.text;
  return plain;
}

// ---- the estimate ---------------------------------------------------------------------------

namespace {

struct Glyph {
  char32_t codePoint;
  float advance;
  float size;
};

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t';
}

// Lays glyphs into lines: greedy, breaking after spaces and around wide signs; a word wider
// than the line breaks between its signs. Spaces where a line breaks take no room.
class LineBreaker {
 public:
  LineBreaker(float wrapWidth, float baseSize, float lineFactor)
      : wrap_(wrapWidth), baseSize_(baseSize), lineFactor_(lineFactor) {}

  // An empty list still ends a line, which gives a blank line its height.
  void AddHardLine(const std::vector<Glyph>& glyphs) {
    std::size_t i = 0;
    while (i < glyphs.size()) {
      // A segment: a run of spaces, one wide sign, or a word of other signs.
      std::size_t end = i + 1;
      const bool spaces = IsSpace(glyphs[i].codePoint);
      const bool wide = utf8::IsWide(glyphs[i].codePoint);
      if (spaces) {
        while (end < glyphs.size() && IsSpace(glyphs[end].codePoint)) ++end;
      } else if (!wide) {
        while (end < glyphs.size() && !IsSpace(glyphs[end].codePoint) &&
               !utf8::IsWide(glyphs[end].codePoint))
          ++end;
      }
      AddSegment(glyphs, i, end, spaces);
      i = end;
    }
    EndLine();
  }

  Vector2 size() const { return {widest_, height_}; }

 private:
  static constexpr float kFitSlack = 0.01f;  // a text measured to fit must fit again

  bool wraps() const { return wrap_ > 0.f; }
  bool Overflows(float width) const { return wraps() && width > wrap_ + kFitSlack; }

  // Spaces are held back until the next word shows whether they take room. With wrap 50, a line at
  // 30, spaces of 5 and a word of 20, the sum 55 overflows: the line ends at 30 and the word
  // starts the next one.
  void AddSegment(const std::vector<Glyph>& glyphs, std::size_t from, std::size_t to, bool spaces) {
    float width = 0.f;
    float tallest = 0.f;
    for (std::size_t i = from; i < to; ++i) {
      width += glyphs[i].advance;
      tallest = std::max(tallest, glyphs[i].size);
    }
    if (spaces) {
      pendingSpaces_ += width;
      pendingTallest_ = std::max(pendingTallest_, tallest);
      return;
    }
    if (hasContent_ && Overflows(lineWidth_ + pendingSpaces_ + width)) EndLine();
    if (!hasContent_ && Overflows(pendingSpaces_ + width)) {
      pendingSpaces_ = 0.f;  // spaces before a word that is broken anyway take no room
      for (std::size_t i = from; i < to; ++i) {
        // The hasContent_ check lets a sign wider than the wrap width stand alone on its line
        // instead of ending empty lines before it.
        if (hasContent_ && Overflows(lineWidth_ + glyphs[i].advance)) EndLine();
        Place(glyphs[i].advance, glyphs[i].size);
      }
      return;
    }
    lineTallest_ = std::max(lineTallest_, pendingTallest_);
    Place(pendingSpaces_ + width, tallest);
    pendingSpaces_ = 0.f;
    pendingTallest_ = 0.f;
  }

  void Place(float width, float tallest) {
    lineWidth_ += width;
    lineTallest_ = std::max(lineTallest_, tallest);
    hasContent_ = true;
  }

  // After a word, trailing spaces are left out of the width but still count for the height. A line
  // without glyphs takes the base size: 14 * 1.2 = 16.8 at line spacing 1.
  void EndLine() {
    if (!hasContent_) lineWidth_ = pendingSpaces_;  // a line of spaces only keeps them
    const float tallest = std::max(lineTallest_, pendingTallest_);
    widest_ = std::max(widest_, lineWidth_);
    height_ += (tallest > 0.f ? tallest : baseSize_) * lineFactor_;
    lineWidth_ = 0.f;
    lineTallest_ = 0.f;
    pendingSpaces_ = 0.f;
    pendingTallest_ = 0.f;
    hasContent_ = false;
  }

  float wrap_;
  float baseSize_;
  float lineFactor_;
  float lineWidth_ = 0.f;
  float lineTallest_ = 0.f;
  float pendingSpaces_ = 0.f;
  float pendingTallest_ = 0.f;
  bool hasContent_ = false;
  float widest_ = 0.f;
  float height_ = 0.f;
};

}  // namespace

// Glyphs gather across runs, so a word that changes style midway is still one segment. At size 10
// and line spacing 1, "Hi" measures 2 * 10 * 0.55 = 11 by 12; bold adds 0.5 per sign, making it 12
// wide.
Vector2 EstimatingTextMeasurer::Measure(const TextMeasureRequest& request) {
  if (request.text.empty() || request.fontSize <= 0.f) return Vector2(0.f);
  RichTextStyle base;
  base.fontSize = request.fontSize;
  base.bold = request.bold;
  base.italic = request.italic;
  std::vector<TextRun> runs = request.richText
                                  ? ParseRichText(request.text, base)
                                  : std::vector<TextRun>{{std::string(request.text), base}};
  LineBreaker lines(request.wrapWidth, request.fontSize,
                    kLineHeightEm * std::max(request.lineSpacing, 0.f));
  std::vector<Glyph> line;
  for (const TextRun& run : runs) {
    const float size = run.style.fontSize;
    const float extra = run.style.bold ? size * kBoldExtraEm : 0.f;
    for (char32_t c : utf8::Decode(run.text)) {
      if (c == '\n') {
        lines.AddHardLine(line);
        line.clear();
        continue;
      }
      if (c == '\r') continue;
      float em = kNarrowEm;
      if (c == ' ') em = kSpaceEm;
      if (c == '\t') em = 4.f * kSpaceEm;
      if (utf8::IsWide(c)) em = kWideEm;
      line.push_back({c, size * em + extra, size});
    }
  }
  // The last line has no '\n' of its own to end it; text ending in '\n' gets a blank last line
  // here.
  lines.AddHardLine(line);
  return lines.size();
}

namespace {
// Built on first use, so it is ready even for callers that run during static initialisation.
std::shared_ptr<TextMeasurer>& InstalledMeasurer() {
  static std::shared_ptr<TextMeasurer> measurer = std::make_shared<EstimatingTextMeasurer>();
  return measurer;
}
}  // namespace

TextMeasurer& ActiveTextMeasurer() {
  return *InstalledMeasurer();
}

// After the swap the parameter holds the previous measurer. Keep the returned pointer to put it
// back later; if nothing else owns that measurer, dropping the result destroys it and ends
// references to it.
std::shared_ptr<TextMeasurer> SetTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
  if (!measurer) measurer = std::make_shared<EstimatingTextMeasurer>();
  std::swap(InstalledMeasurer(), measurer);
  return measurer;
}

}  // namespace engine
