#pragma once
// A cat template as the scene holds it: one object tagged "Bonkling" carrying the cat, its
// body, agent and bumpers, with its model, ring, weak spot, ground checker, effects and
// floating label as children. The real content and the tests build their cats here, so the
// game always meets the same shape of cat.
#include <string>

#include "cat/bonkling.h"
#include "content/procedural/cat_mesh.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_data.h"

namespace content {

struct CatTemplateSpec {
  std::string id;
  std::string catName;
  procedural::CatLook look;
  // Tests that never draw can skip the meshes.
  bool withMeshes = true;
};

// Measures of a cat at scale 1, shared with the arena builder (spawn spacing, heights).
inline constexpr float kRingRadius = 0.5f;
inline constexpr float kRingHeight = 0.35f;

// Builds the template under `parent`, inactive so it never takes part in play itself; the
// roster, the stage and the bot pool work on copies of it.
// The ring is the same for every cat: `ringMesh`, when given, is the one mesh for all of them.
Bonkling& BuildCatTemplate(engine::Scene& scene, const CatTemplateSpec& spec,
                           engine::Transform* parent, engine::SharedMesh ringMesh = nullptr);

}  // namespace content
