#pragma once
// A cat's weak spot: a trigger at the back of its ring. Whatever touches it throws the cat
// away with the critical multiplier on top of the hitter's power.
#include <array>
#include <string_view>

#include "cat/step_contacts.h"
#include "platform/core/component.h"

class Bonkling;

class CriticalHitSpot final : public engine::Behaviour {
  ENGINE_COMPONENT(CriticalHitSpot)

 public:
  static constexpr std::string_view kCatTag = "Bonkling";
  static constexpr std::string_view kObstacleTag = "Interactable";
  // Everything OnTriggerEnter reacts to; the scene lets the weak spot meet nothing else.
  static constexpr std::array<std::string_view, 2> kReactsTo{kCatTag, kObstacleTag};

  engine::Ref<Bonkling> bonklingRef;  // the owner

  void OnTriggerEnter(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void HitByCat(Bonkling& owner, Bonkling& attacker);
  void HitByObstacle(Bonkling& owner, engine::GameObject& obstacle);
  StepContacts contactsThisStep_;
};
