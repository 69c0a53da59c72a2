/*
 * Implements the drawn elements: the colour they end up with, their natural sizes and the fields
 * they expose to a FieldVisitor. Image and RawImage extend Graphic's field list with their own,
 * and both pass their picture through VisitImageName, which shows its name but refuses changes.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/services/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine {

RectTransform& Graphic::rectTransform() {
  return RectTransformOf(gameObject());
}

Canvas* Graphic::canvas() const {
  // Starts at the object itself, so a graphic beside a Canvas finds that one; null when no
  // ancestor has any.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

// The fade touches only alpha: 0.8 with a tint alpha of 0.5 and a fade of 0.5 gives 0.2.
Color Graphic::drawColor() const {
  return Color{color.r * transitionTint_.r, color.g * transitionTint_.g,
               color.b * transitionTint_.b, color.a * transitionTint_.a * fadeAlpha_};
}

void Graphic::Awake() {
  RectTransformOf(gameObject());
}

void Graphic::VisitFields(FieldVisitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
}

void VisitImageName(FieldVisitor& v, const char* fieldName, const char* ownerType,
                    const SharedImage& image) {
  const std::string name = image ? image->name : std::string();
  // The visitor gets a copy, so a write cannot reach the shared image and shows up as a difference
  // from the name.
  std::string visited = name;
  v(fieldName, visited);
  if (visited != name)
    Log::Error(std::string(ownerType) + "." + fieldName +
               " is read-only: pictures are set by code, not by name; kept '" + name + "'");
}

// ---- Image ----------------------------------------------------------------------------------

Vector2 Image::nativeSize() const {
  if (!sprite || !sprite->Valid()) return Vector2(0.f);
  return Vector2(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
}

void Image::SetNativeSize() {
  RectTransform& rt = rectTransform();
  const Vector2 size = nativeSize();
  // Both anchors go to one point first, so the size no longer depends on stretching with the
  // parent.
  rt.SetAnchors(rt.anchorMin, rt.anchorMin);
  rt.SetSizeDelta(size);
}

LayoutSizes Image::LayoutSizesAlong(int axis) {
  return LayoutSizes{0.f, nativeSize()[axis], -1.f};
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  VisitImageName(v, "sprite", kTypeName, sprite);
  v("type", type);
  v("fillMethod", fillMethod);
  v("fillAmount", fillAmount);
  v("fillOrigin", fillOrigin);
  v("fillClockwise", fillClockwise);
  v("preserveAspect", preserveAspect);
}

// ---- RawImage -------------------------------------------------------------------------------

Vector2 RawImage::nativeSize() const {
  if (!texture || !texture->Valid()) return Vector2(0.f);
  // Counts only the shown part: a 256 by 128 texture with a uvRect width of 0.5 and height of 1
  // gives 128 by 128.
  return Vector2(static_cast<float>(texture->width) * uvRect.width,
                 static_cast<float>(texture->height) * uvRect.height);
}

void RawImage::SetNativeSize() {
  RectTransform& rt = rectTransform();
  rt.SetAnchors(rt.anchorMin, rt.anchorMin);
  rt.SetSizeDelta(nativeSize());
}

void RawImage::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  VisitImageName(v, "texture", kTypeName, texture);
  v("renderTarget", renderTarget);
  Vector2 uvPosition = uvRect.position();
  Vector2 uvSize = uvRect.size();
  v("uvRectPosition", uvPosition);
  v("uvRectSize", uvSize);
  // Rebuilt from the two visited copies, without which a visitor's writes would be lost.
  uvRect = Rect(uvPosition.x, uvPosition.y, uvSize.x, uvSize.y);
}

}  // namespace engine
