#pragma once
// Presses on interface elements the way a finger would: real pointer events through the
// event system, at the element's centre on screen. Used by --auto-start, the simulator's
// autopilot and the automation driver.
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace app {

// The element's centre in screen pixels (bottom-left origin); false when it has no
// rectangle on screen.
bool ScreenCentreOf(engine::GameObject& element, engine::Vector2* centre);
// Queues a press and a release at the element's centre (a click, over two frames' input).
bool QueueClick(engine::GameObject& element);
// One finger's events; a second finger has another id.
void QueuePress(engine::Vector2 screenPoint, int fingerId = 0);
void QueueDrag(engine::Vector2 screenPoint, int fingerId = 0);
void QueueRelease(engine::Vector2 screenPoint, int fingerId = 0);

}  // namespace app
