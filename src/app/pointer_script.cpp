/*
 * Turns an interface element or a screen point into pointer events and queues them on the engine's
 * input. QueueClick finds the element's centre with ScreenCentreOf, then sends a press and a
 * release through the same helpers that serve free presses and drags.
 */
#include "app/pointer_script.h"

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/interface_tree.h"
#include "platform/ui/rect_transform.h"

namespace app {

namespace {
void Queue(engine::PointerEvent::Kind kind, engine::Vector2 point, int fingerId) {
  engine::Input::QueuePointer({kind, fingerId, point});
}
}  // namespace

bool ScreenCentreOf(engine::GameObject& element, engine::Vector2* centre) {
  // An interface no one looks at is laid out only when it is read: this reads it.
  if (const auto* events = dynamic_cast<const engine::EventSystem*>(element.scene().interface());
      events && !events->watched())
    engine::SettleInterface(element.scene());
  // Read only after the layout above is settled, or the rectangle could be out of date.
  auto* rect = element.GetComponent<engine::RectTransform>();
  if (!rect || !element.activeInHierarchy()) return false;
  const engine::Rect r = rect->screenRect();
  // An element without area cannot be pressed; as with the refusal above, *centre is left as it
  // was.
  if (r.width <= 0.f || r.height <= 0.f) return false;
  *centre = r.center();
  return true;
}

bool QueueClick(engine::GameObject& element) {
  engine::Vector2 centre;
  // Without a centre nothing is queued, so no press is left without its release.
  if (!ScreenCentreOf(element, &centre)) return false;
  QueuePress(centre);
  QueueRelease(centre);
  return true;
}

void QueuePress(engine::Vector2 p, int fingerId) {
  Queue(engine::PointerEvent::Kind::kPress, p, fingerId);
}
void QueueDrag(engine::Vector2 p, int fingerId) {
  Queue(engine::PointerEvent::Kind::kMove, p, fingerId);
}
void QueueRelease(engine::Vector2 p, int fingerId) {
  Queue(engine::PointerEvent::Kind::kRelease, p, fingerId);
}

}  // namespace app
