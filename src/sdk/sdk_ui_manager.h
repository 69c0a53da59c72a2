#pragma once
// The publisher's lines on a menu panel: the customer-service text and the more-games button,
// shown only on the OPPO channel, and the privacy button, shown on every channel. Any of the
// three may be missing.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace engine {
class Text;
}

class SdkUIManager final : public engine::Behaviour {
  ENGINE_COMPONENT(SdkUIManager)

 public:
  engine::Ref<engine::Text> kefuTxt;
  engine::Ref<engine::GameObject> moreGame;
  engine::Ref<engine::GameObject> privacyBtn;

  void showPrivacy();
  void showMoreGame();

  // The panel's first active frame.
  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
