#include "app/desktop/rich_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

namespace engine::desktop {
namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t rgba;
};

// The colour names the original engine's rich text accepts, with its values.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
}};

glm::vec4 FromRgba(std::uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f,
          static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgba & 0xff) / 255.0f};
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<float> ParseSize(std::string_view value) {
  value = Unquote(value);
  float size = 0.0f;
  const char* end = value.data() + value.size();
  auto [ptr, ec] = std::from_chars(value.data(), end, size);
  if (ec != std::errc() || ptr != end || !(size > 0.0f) || size > 1000.0f) return std::nullopt;
  return size;
}

enum class TagKind { kColor, kSize, kBold, kItalic };

struct Tag {
  TagKind kind;
  bool closing = false;
  TextStyle applied;  // the style an opening tag switches to
};

// Reads the tag that starts at text[0] == '<'; returns it and its length, or nothing.
std::optional<std::pair<Tag, std::size_t>> ReadTag(std::string_view text, const TextStyle& current,
                                                   const TextStyle& base, float sizeTagScale) {
  const std::size_t close = text.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(1, close - 1);
  const std::size_t length = close + 1;
  Tag tag{TagKind::kBold, false, current};
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
    if (EqualsIgnoreCase(body, "color"))
      tag.kind = TagKind::kColor;
    else if (EqualsIgnoreCase(body, "size"))
      tag.kind = TagKind::kSize;
    else if (EqualsIgnoreCase(body, "b"))
      tag.kind = TagKind::kBold;
    else if (EqualsIgnoreCase(body, "i"))
      tag.kind = TagKind::kItalic;
    else
      return std::nullopt;
    return std::pair{tag, length};
  }
  if (EqualsIgnoreCase(body, "b")) {
    tag.kind = TagKind::kBold;
    tag.applied.bold = true;
    return std::pair{tag, length};
  }
  if (EqualsIgnoreCase(body, "i")) {
    tag.kind = TagKind::kItalic;
    tag.applied.italic = true;
    return std::pair{tag, length};
  }
  const std::size_t equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = body.substr(0, equals);
  const std::string_view value = body.substr(equals + 1);
  if (EqualsIgnoreCase(name, "color")) {
    const std::optional<glm::vec4> color = ParseTextColor(Unquote(value));
    if (!color) return std::nullopt;
    tag.kind = TagKind::kColor;
    tag.applied.color = *color;
    tag.applied.color.a *= base.color.a;
    return std::pair{tag, length};
  }
  if (EqualsIgnoreCase(name, "size")) {
    const std::optional<float> size = ParseSize(value);
    if (!size) return std::nullopt;
    tag.kind = TagKind::kSize;
    tag.applied.size = *size * sizeTagScale;
    return std::pair{tag, length};
  }
  return std::nullopt;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().style == style) {
    runs.back().text.append(text);
  } else {
    runs.push_back({std::string(text), style});
  }
}

}  // namespace

std::optional<glm::vec4> ParseTextColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t number = 0;
    auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), number, 16);
    if (ec != std::errc() || ptr != hex.data() + hex.size()) return std::nullopt;
    if (hex.size() == 6) number = (number << 8) | 0xffu;
    return FromRgba(number);
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(named.name, value)) return FromRgba(named.rgba);
  }
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base,
                                   float sizeTagScale) {
  std::vector<TextRun> runs;
  // Open tags, innermost last; each remembers the style it replaced.
  std::vector<std::pair<TagKind, TextStyle>> open;
  TextStyle current = base;
  std::size_t literalStart = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const auto tag = ReadTag(text.substr(i), current, base, sizeTagScale);
    bool consumed = false;
    if (tag) {
      const auto& [parsed, length] = *tag;
      if (!parsed.closing) {
        Append(runs, text.substr(literalStart, i - literalStart), current);
        open.emplace_back(parsed.kind, current);
        current = parsed.applied;
        consumed = true;
      } else {
        // Close the innermost tag of that kind, and any opened inside it.
        for (std::size_t k = open.size(); k-- > 0;) {
          if (open[k].first != parsed.kind) continue;
          Append(runs, text.substr(literalStart, i - literalStart), current);
          current = open[k].second;
          open.resize(k);
          consumed = true;
          break;
        }
      }
      if (consumed) {
        i += length;
        literalStart = i;
      }
    }
    if (!consumed) ++i;
  }
  Append(runs, text.substr(literalStart), current);
  return runs;
}

}  // namespace engine::desktop
