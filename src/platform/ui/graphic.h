#pragma once
// Things an interface draws: the Graphic base and pictures (sprites, render targets).
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/image_data.h"
#include "platform/ui/layout_interfaces.h"
#include "platform/ui/ui_types.h"

namespace engine {

class Canvas;
class RectTransform;

// A drawn element. `color` belongs to the game; transitions (a pressed button's tint, a
// switch's checkmark fading out) multiply their own factor on top, so a colour the game set
// is never lost to a highlight. Disabling the behaviour hides it; raycastTarget decides
// whether it catches pointers (an invisible graphic with raycastTarget still blocks).
class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform& rectTransform();
  Canvas* canvas() const;

  // Factors owned by transitions, multiplied into the drawn colour.
  Color transitionTint() const { return transitionTint_; }
  void SetTransitionTint(Color tint) { transitionTint_ = tint; }
  float fadeAlpha() const { return fadeAlpha_; }
  void SetFadeAlpha(float alpha) { fadeAlpha_ = alpha; }
  // color x transition tint x fade (before the canvas groups' alpha).
  Color drawColor() const;

  // Sizes the rectangle to the content's natural size (a sprite's pixels).
  virtual void SetNativeSize() {}

  void Awake() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  Color transitionTint_ = Color::White();
  float fadeAlpha_ = 1.f;
};

// A sprite, whole or partly filled (progress bars, cooldown rings). Without a sprite it draws
// a plain rectangle of its colour.
class Image final : public Graphic, public ILayoutElement {
  ENGINE_COMPONENT(Image)

 public:
  enum class Type { kSimple, kFilled };
  enum class FillMethod { kHorizontal, kVertical, kRadial360 };
  // fillOrigin values per method.
  enum OriginHorizontal { kOriginLeft = 0, kOriginRight = 1 };
  enum OriginVertical { kOriginBottom = 0, kOriginTop = 1 };
  enum Origin360 {
    kOrigin360Bottom = 0,
    kOrigin360Right = 1,
    kOrigin360Top = 2,
    kOrigin360Left = 3
  };

  SharedImage sprite;
  Type type = Type::kSimple;
  FillMethod fillMethod = FillMethod::kRadial360;
  // 0..1 of the sprite shown (kFilled); values outside are drawn clamped.
  float fillAmount = 1.f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Fit the sprite inside the rectangle keeping its proportions.
  bool preserveAspect = false;

  // The sprite's pixel size (1 sprite pixel = 1 canvas unit); zero without a sprite.
  Vector2 nativeSize() const;
  void SetNativeSize() override;
  LayoutSizes LayoutSizesAlong(int axis) override;
  void VisitFields(FieldVisitor& v) override;
};

// A texture shown as is: a picture, or what a camera draws into a render target.
class RawImage final : public Graphic {
  ENGINE_COMPONENT(RawImage)

 public:
  SharedImage texture;
  // A camera's render target id (Camera::targetTexture); 0 shows `texture` instead.
  int renderTarget = 0;
  // The part of the texture shown, in texture coordinates ((0,0) bottom-left).
  Rect uvRect{0.f, 0.f, 1.f, 1.f};

  Vector2 nativeSize() const;
  void SetNativeSize() override;
  void VisitFields(FieldVisitor& v) override;
};

// For field lists: the name of a shared picture, read-only (a write logs why it is refused).
void VisitImageName(FieldVisitor& v, const char* fieldName, const char* ownerType,
                    const SharedImage& image);

}  // namespace engine
