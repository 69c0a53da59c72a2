#pragma once
// Scrolls the main texture of a renderer's shared material (the sea's waves), one step per
// physics step, so the scroll speed does not depend on the frame rate.
#include "platform/components/render_components.h"
#include "platform/core/component.h"

class OffsetMaterialScroller final : public engine::Behaviour {
  ENGINE_COMPONENT(OffsetMaterialScroller)

 public:
  engine::Ref<engine::Renderer> myRenderer;
  float scrollSpeed = 0.f;
  float multiplier = 1.f;
  bool scrollHorizontal = false;
  bool scrollVertical = false;
  float timeElapsed = 0.f;
  engine::Vector2 savedOffset{0.f};

  void Start() override;
  void FixedUpdate() override;
  void VisitFields(engine::FieldVisitor& v) override {
    v("myRenderer", myRenderer);
    v("scrollSpeed", scrollSpeed);
    v("multiplier", multiplier);
    v("scrollHorizontal", scrollHorizontal);
    v("scrollVertical", scrollVertical);
    v("timeElapsed", timeElapsed);
    v("savedOffset", savedOffset);
  }
};
