/*
 * Adapts the engine's rich text parser to the renderer: the base style is converted to engine
 * types, the engine interprets the tags, and each resulting run is converted back.
 */
#include "app/desktop/rich_text.h"

#include <utility>

#include "platform/ui/rich_text.h"

namespace engine::desktop {
namespace {

glm::vec4 ToVec4(const Color& color) {
  return {color.r, color.g, color.b, color.a};
}

Color ToColor(const glm::vec4& color) {
  return {color.r, color.g, color.b, color.a};
}

}  // namespace

std::optional<glm::vec4> ParseTextColor(std::string_view value) {
  const std::optional<Color> color = ParseTagColor(value);
  if (!color) return std::nullopt;
  return ToVec4(*color);
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base,
                                   float sizeTagScale) {
  RichTextStyle engineBase;
  engineBase.fontSize = base.size;
  engineBase.color = ToColor(base.color);
  engineBase.bold = base.bold;
  engineBase.italic = base.italic;
  // The engine:: prefix matters: a bare TextRun here is the desktop type, which hides the
  // engine's.
  std::vector<engine::TextRun> parsed = engine::ParseRichText(text, engineBase, sizeTagScale);
  // The style conversion is one to one, so runs the engine merged stay merged.
  std::vector<TextRun> runs;
  runs.reserve(parsed.size());
  for (engine::TextRun& run : parsed) {
    const RichTextStyle& style = run.style;
    // Moving the text empties only a local run that is not read again; style refers to another
    // member, so it stays valid.
    runs.push_back(
        {std::move(run.text), {ToVec4(style.color), style.fontSize, style.bold, style.italic}});
  }
  return runs;
}

}  // namespace engine::desktop
