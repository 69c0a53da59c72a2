/*
 * Describes a text block to the active measurer and reports the answer as its layout sizes.
 * Request gathers the fields into one measuring request; preferredWidth and preferredHeight differ
 * in the wrap width they pass and in the part of the answer they keep.
 */
#include "platform/ui/text.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine {

Text::Text() {
  color = Color{50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f};
}

std::string Text::plainText() const {
  return richText ? StripRichText(text) : text;
}

// The request holds a view of the text member, not a copy, so it must be used before text changes.
TextMeasureRequest Text::Request(float wrapWidth) const {
  TextMeasureRequest request;
  request.text = text;
  request.richText = richText;
  request.fontSize = static_cast<float>(fontSize);
  request.bold = bold();
  request.italic = italic();
  request.lineSpacing = lineSpacing;
  request.wrapWidth = wrapWidth;
  const Canvas* c = canvas();
  request.pixelScale = c ? c->scaleFactor() : 1.f;
  return request;
}

float Text::preferredWidth() {
  return ActiveTextMeasurer().Measure(Request(0.f)).x;
}

float Text::preferredHeight() {
  float wrapWidth = 0.f;
  if (horizontalOverflow == HorizontalWrapMode::kWrap) {
    wrapWidth = rectTransform().rect().width;
    // A rectangle with no width yet wraps nothing rather than every sign onto its own line.
    if (wrapWidth <= 0.f) wrapWidth = 0.f;
  }
  return ActiveTextMeasurer().Measure(Request(wrapWidth)).y;
}

// Height depends on the rectangle's current width when wrapping, so the width must be settled
// before axis 1 is asked.
LayoutSizes Text::LayoutSizesAlong(int axis) {
  return LayoutSizes{0.f, axis == 0 ? preferredWidth() : preferredHeight(), -1.f};
}

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v("text", text);
  v("fontSize", fontSize);
  v("fontStyle", fontStyle);
  v("alignment", alignment);
  v("richText", richText);
  v("horizontalOverflow", horizontalOverflow);
  v("verticalOverflow", verticalOverflow);
  v("lineSpacing", lineSpacing);
}

}  // namespace engine
