#pragma once
// One map of the game as the scene holds it: the floating platform (whose solid mesh the
// paths are built on) with the "Map" volume over it, the "Eliminate" zone far below, its
// bouncing obstacles tagged "Interactable", its spawn points and its splash effect.
#include "content/content_data.h"
#include "core/map_object.h"
#include "platform/core/scene.h"

namespace content {

struct BuiltArena {
  MapObject map;
  engine::GameObject* root = nullptr;
};

// Built under `parent` (the match's navigation surface), inactive like every map that is
// not being played. Without meshes nothing is drawn (tests, the simulator).
BuiltArena BuildArena(engine::Scene& scene, const MapContent& content, engine::Transform* parent,
                      bool withMeshes);

}  // namespace content
