/*
 * Keeps a behaviour's enabled flag and hands its state changes and sequences to the scene.
 */
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Without an owner there is no scene to tell, so only the flag changes.
  if (owner_) gameObject().scene().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && owner_ && gameObject().activeInHierarchy();
}

SequenceId Behaviour::StartSequence(Sequence sequence) {
  return scene().StartSequence(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) { scene().StopSequence(id); }

void Behaviour::StopAllSequences() { scene().StopSequencesOf(*this); }

}  // namespace engine
