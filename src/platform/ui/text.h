#pragma once
// A block of text in its rectangle (see rich_text.h for the tags it understands).
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace engine {

class Text final : public Graphic, public ILayoutElement {
  ENGINE_COMPONENT(Text)

 public:
  enum class FontStyle { kNormal, kBold, kItalic, kBoldAndItalic };
  enum class HorizontalWrapMode { kWrap, kOverflow };
  enum class VerticalWrapMode { kTruncate, kOverflow };

  Text();

  std::string text;
  int fontSize = 14;  // canvas units
  FontStyle fontStyle = FontStyle::kNormal;
  TextAnchor alignment = TextAnchor::kUpperLeft;
  bool richText = true;
  // kWrap breaks lines at the rectangle's width; kOverflow lets them run past it.
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::kWrap;
  // kTruncate drops lines below the rectangle; kOverflow shows them.
  VerticalWrapMode verticalOverflow = VerticalWrapMode::kTruncate;
  float lineSpacing = 1.f;

  bool bold() const {
    return fontStyle == FontStyle::kBold || fontStyle == FontStyle::kBoldAndItalic;
  }
  bool italic() const {
    return fontStyle == FontStyle::kItalic || fontStyle == FontStyle::kBoldAndItalic;
  }
  // The text as read on screen (tags removed when richText is on).
  std::string plainText() const;
  // Size the text wants: the width of its longest line unwrapped, and the height of its
  // lines when wrapped at the current width.
  float preferredWidth();
  float preferredHeight();

  LayoutSizes LayoutSizesAlong(int axis) override;
  void VisitFields(FieldVisitor& v) override;

 private:
  TextMeasureRequest Request(float wrapWidth) const;
};

}  // namespace engine
