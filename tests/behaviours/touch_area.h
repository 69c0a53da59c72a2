#pragma once
// An interface element the finger can press in a bare scene: the event system, a canvas and
// the element (a rectangle with an image that catches the pointer) at the screen's centre.
#include <string>

#include "platform/core/headless_runner.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"

namespace behaviourtest {

inline engine::RectTransform& TouchArea(engine::Scene& scene, const std::string& name,
                                        engine::Vector2 size) {
  engine::EventSystem::Install(scene);
  engine::GameObject& canvas = scene.CreateGameObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>();
  engine::GameObject& area = scene.CreateGameObject(name, &canvas.transform());
  auto& rect = area.AddComponent<engine::RectTransform>();
  rect.sizeDelta = size;
  area.AddComponent<engine::Image>();
  return rect;
}

// One pointer event, then the frame that delivers it.
inline void SendPointer(engine::HeadlessRunner& runner, engine::PointerEvent::Kind kind,
                        engine::Vector2 at) {
  engine::Input::QueuePointer({kind, 0, at});
  runner.Step();
}

}  // namespace behaviourtest
