/*
 * Filters the components that may receive events and climbs to parents for the dispatch templates.
 */
#include "platform/ui/pointer_events.h"

#include "platform/core/component.h"

namespace engine {

bool ExecuteEvents::ShouldSendTo(const Component& component) {
  if (component.IsBehaviour()) return static_cast<const Behaviour&>(component).isActiveAndEnabled();
  return component.gameObject().activeInHierarchy();
}

GameObject* ExecuteEvents::ParentOf(const GameObject& object) {
  Transform* parent = object.transform().parent();
  // Null at a root object ends the climb in GetEventHandler.
  return parent ? &parent->gameObject() : nullptr;
}

}  // namespace engine
