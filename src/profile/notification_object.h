#pragma once
// One in-game notice banner: a line of text and a picture. Banners are pooled; a banner that
// is not shown is free, unless it waits in the queue for the result screen.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

class NotificationObject final : public engine::Behaviour {
  ENGINE_COMPONENT(NotificationObject)

 public:
  engine::Ref<engine::Text> notiText;
  engine::Ref<engine::Image> notiImage;

  void VisitFields(engine::FieldVisitor& v) override {
    v("notiText", notiText);
    v("notiImage", notiImage);
  }
};
