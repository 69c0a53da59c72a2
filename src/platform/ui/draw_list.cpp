/*
 * Flattens a scene's interface into one list of draw items whose order is the drawing order. Each
 * root canvas is walked in turn, and every active graphic of a known kind becomes an item holding
 * its content, its colour faded by the groups, and its placement. Place describes the geometry
 * twice, as world corners and as an unrotated rectangle plus a turn in the canvas's flat space. A
 * focused field's caret is added directly after its label, so sorting or regrouping the list would
 * have to keep such neighbours together.
 */
#include "platform/ui/draw_list.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <map>

#include "platform/core/scene.h"
#include "platform/ui/input_field.h"
#include "platform/ui/interface_tree.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace engine {

namespace {

using Item = InterfaceDrawItem;

// Places `local` (a rectangle in the element's space): the corners by the element's matrix
// to the world, the rectangle and its turn by its matrix to the flat space of the item (the
// screen, or the plane of a world-space canvas).
void Place(Item& item, const glm::mat4& toWorld, const glm::mat4& toFlat, const Rect& local) {
  auto at = [&](float x, float y) { return Vector3(toWorld * glm::vec4(x, y, 0.f, 1.f)); };
  // The corners run around the outline starting at (xMin, yMin), so neighbours in the array share
  // an edge.
  item.corners = {at(local.xMin(), local.yMin()), at(local.xMin(), local.yMax()),
                  at(local.xMax(), local.yMax()), at(local.xMax(), local.yMin())};
  // The fourth column is where the element's own origin lands, and the rectangle is scaled and
  // turned about that point.
  const Vector3 pivot(toFlat[3]);
  // The length of a column is the scale along that axis without the turn: a first column of (0, 2,
  // 0) means scale 2 and, through atan2 below, 90 degrees.
  const float scaleX = glm::length(Vector3(toFlat[0]));
  const float scaleY = glm::length(Vector3(toFlat[1]));
  item.rotationCenter = Vector2(pivot);
  item.rotationDegrees = glm::degrees(std::atan2(toFlat[0][1], toFlat[0][0]));
  // This is the rectangle before its turn, so it is only right together with rotationDegrees and
  // rotationCenter. A local (-50, -20, 100, 40) at scale 2 around (300, 200) becomes (200, 160,
  // 200, 80).
  item.screenRect = Rect(pivot.x + local.x * scaleX, pivot.y + local.y * scaleY,
                         local.width * scaleX, local.height * scaleY);
}

// Text has one size for both directions, and it follows the vertical scale.
float VerticalScale(const glm::mat4& m) {
  return glm::length(Vector3(m[1]));
}

Color WithAlpha(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// The sprite's proportions inside the rectangle, placed by the pivot as the rest of the
// element is.
Rect FitAspect(const Rect& local, Vector2 pivot, Vector2 content) {
  // Without a positive size on both sides there is no ratio to keep, so the rectangle stays as it
  // is.
  if (content.x <= 0.f || content.y <= 0.f || local.width <= 0.f || local.height <= 0.f)
    return local;
  const float contentRatio = content.x / content.y;
  const float rectRatio = local.width / local.height;
  Rect fitted = local;
  // Content wider than the rectangle keeps the full width and loses height: 200x100 content in a
  // 100x100 rectangle becomes 100x50, and a pivot.y of 0.5 shifts it by 25. The other branch does
  // the same for the width.
  if (contentRatio > rectRatio) {
    fitted.height = local.width / contentRatio;
    fitted.y += (local.height - fitted.height) * pivot.y;
  } else {
    fitted.width = local.height * contentRatio;
    fitted.x += (local.width - fitted.width) * pivot.x;
  }
  return fitted;
}

// The same origin number means a different edge for each fill method, so the method is looked at
// first. Unlisted origins fall back to the left edge for horizontal, and to the bottom edge for
// vertical and radial fills.
Item::FillOrigin OriginEdge(Image::FillMethod method, int origin) {
  switch (method) {
    case Image::FillMethod::kHorizontal:
      return origin == Image::kOriginRight ? Item::FillOrigin::kRightEdge
                                           : Item::FillOrigin::kLeftEdge;
    case Image::FillMethod::kVertical:
      return origin == Image::kOriginTop ? Item::FillOrigin::kTopEdge
                                         : Item::FillOrigin::kBottomEdge;
    case Image::FillMethod::kRadial360:
      switch (origin) {
        case Image::kOrigin360Right:
          return Item::FillOrigin::kRightEdge;
        case Image::kOrigin360Top:
          return Item::FillOrigin::kTopEdge;
        case Image::kOrigin360Left:
          return Item::FillOrigin::kLeftEdge;
        default:
          return Item::FillOrigin::kBottomEdge;
      }
  }
  return Item::FillOrigin::kLeftEdge;
}

// The caret of a focused single-line field, after the characters before it.
Item Caret(const InputField& field, Text& label, const glm::mat4& toWorld, const glm::mat4& toFlat,
           const Rect& local, float alpha) {
  TextMeasureRequest request;
  // Typed tags are measured as the plain characters they are.
  request.richText = false;
  request.fontSize = static_cast<float>(label.fontSize);
  request.bold = label.bold();
  request.italic = label.italic();
  // The caret position counts code points, not bytes, so the text is decoded before it is cut; a
  // byte cut could split a character.
  std::u32string codePoints = utf8::Decode(field.text());
  // A negative position is raised to 0 before the cast, which would otherwise make it huge; the
  // min below holds one past the end to the text's length.
  const auto caret = static_cast<std::size_t>(std::max(field.caretPosition(), 0));
  const std::string before =
      utf8::Encode(std::u32string_view(codePoints).substr(0, std::min(caret, codePoints.size())));
  // Two measurements are needed: the full width shows where the aligned line begins, and the width
  // before the caret how far along it stands.
  request.text = field.text();
  const float fullWidth = ActiveTextMeasurer().Measure(request).x;
  request.text = before;
  const float beforeWidth = ActiveTextMeasurer().Measure(request).x;
  const float lineHeight =
      static_cast<float>(label.fontSize) * EstimatingTextMeasurer::kLineHeightEm;
  // In a rectangle 200 wide, a text of 80 with fraction 0.5 begins at 60; with 30 before the
  // caret, the caret stands at 90.
  const float x =
      local.xMin() + (local.width - fullWidth) * HorizontalFraction(label.alignment) + beforeWidth;
  const float fromTop = FractionFromTop(label.alignment);
  // y is the caret's lower edge: with height 40, line height 20 and fraction 0.5 it lies 30 below
  // the top.
  const float y = local.yMax() - lineHeight - (local.height - lineHeight) * fromTop;
  Item item;
  item.kind = Item::Kind::kCaret;
  // The caret is attributed to the field's object, which need not be the label's.
  item.source = field.gameObject().handle();
  item.color = WithAlpha(field.caretColor, alpha);
  Place(item, toWorld, toFlat, Rect(x, y, field.caretWidth, lineHeight));
  return item;
}

}  // namespace

std::vector<InterfaceDrawItem> CollectInterfaceDrawList(Scene& scene) {
  std::vector<Item> items;
  for (Canvas* canvas : RootCanvasesInDrawOrder(scene)) {
    const bool world = canvas->renderMode == Canvas::RenderMode::kWorldSpace;
    // World-space items are also described in their canvas's own plane.
    const glm::mat4 worldToFlat =
        world ? glm::inverse(RectTransformOf(canvas->gameObject()).localToWorldMatrix())
              : glm::mat4(1.f);
    // Focused fields by their label, so the caret draws right over the label.
    std::map<const Text*, const InputField*> carets;
    WalkCanvas(*canvas, [&](const InterfaceVisit& visit) {
      // Fields are noted before this object's graphics are handled, so a label on the same object,
      // or on one visited later, finds its field.
      for (const InputField* field : visit.object.GetComponents<InputField>())
        if (field->caretVisible() && field->textComponent)
          carets[field->textComponent.get()] = field;
      const glm::mat4 m = visit.rect.transform().localToWorldMatrix();
      // On a screen canvas worldToFlat is the identity, so both matrices are equal.
      const glm::mat4 flat = worldToFlat * m;
      const Rect local = visit.rect.rect();
      for (Graphic* graphic : visit.object.GetComponents<Graphic>()) {
        if (!graphic->isActiveAndEnabled()) continue;
        Item item;
        item.source = visit.object.handle();
        item.canvasSortingOrder = canvas->sortingOrder;
        item.worldSpace = world;
        item.color = WithAlpha(graphic->drawColor(), visit.group.alpha);
        // Starts as the whole rectangle; only an image that preserves its aspect shrinks it.
        Rect placed = local;
        if (auto* image = dynamic_cast<Image*>(graphic)) {
          item.kind = Item::Kind::kImage;
          item.image = image->sprite;
          if (image->preserveAspect && image->sprite)
            placed = FitAspect(local, visit.rect.pivot, image->nativeSize());
          if (image->type == Image::Type::kFilled) {
            item.filled = true;
            item.fillMethod = image->fillMethod;
            // A NaN or infinite amount counts as empty, so the item holds a number within 0..1.
            item.fillAmount = std::isfinite(image->fillAmount) ? Clamp01(image->fillAmount) : 0.f;
            item.fillOrigin = OriginEdge(image->fillMethod, image->fillOrigin);
            item.fillClockwise = image->fillClockwise;
          }
        } else if (auto* raw = dynamic_cast<RawImage*>(graphic)) {
          item.kind = Item::Kind::kRawImage;
          item.image = raw->texture;
          item.renderTarget = raw->renderTarget;
          item.uvRect = raw->uvRect;
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
          item.kind = Item::Kind::kText;
          item.text = text->text;
          // The font has to grow with the rectangle that Place scales: size 24 at scale 2 becomes
          // 48.
          const float scale = VerticalScale(flat);
          item.fontSize = static_cast<float>(text->fontSize) * scale;
          item.sizeTagScale = scale;
          item.alignment = text->alignment;
          item.richText = text->richText;
          item.wrap = text->horizontalOverflow == Text::HorizontalWrapMode::kWrap;
          item.truncate = text->verticalOverflow == Text::VerticalWrapMode::kTruncate;
          item.bold = text->bold();
          item.italic = text->italic();
          item.lineSpacing = text->lineSpacing;
        } else {
          // Leaves before the push, so no item without a kind reaches the list.
          continue;  // a kind of graphic the front ends do not know
        }
        Place(item, m, flat, placed);
        // The item is moved from here on, so the caret step below reads the graphic instead.
        items.push_back(std::move(item));
        if (auto* text = dynamic_cast<Text*>(graphic)) {
          auto caret = carets.find(text);
          if (caret != carets.end()) {
            Item caretItem = Caret(*caret->second, *text, m, flat, local, visit.group.alpha);
            // Caret fills in kind, source, colour and placement only; the canvas's values are
            // added here.
            caretItem.canvasSortingOrder = canvas->sortingOrder;
            caretItem.worldSpace = world;
            items.push_back(std::move(caretItem));
          }
        }
      }
    });
  }
  return items;
}

}  // namespace engine
