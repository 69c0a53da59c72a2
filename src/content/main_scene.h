#pragma once
// Assembles the main scene: the managers with their panels, the cat templates and the
// anchors they need. Grows with the game; the real content file feeds it.
#include <string>
#include <vector>

#include "content/cat_template.h"
#include "platform/core/scene.h"

namespace content {

struct MainSceneSpec {
  std::vector<CatTemplateSpec> cats;
};

// A small built-in roster for runs without a content file.
MainSceneSpec BuiltInMainScene();

struct MainScene {
  engine::GameObject* gameManager = nullptr;
  engine::GameObject* catManager = nullptr;
};

MainScene BuildMainScene(engine::Scene& scene, const MainSceneSpec& spec);

}  // namespace content
