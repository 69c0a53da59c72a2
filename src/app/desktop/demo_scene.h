#pragma once
// Procedural stand-ins for a quick look at the renderer (the demo) and for the display tests:
// a few meshes and pictures, and a frame that uses every kind of item.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/desktop/frame_description.h"

namespace engine::desktop::demo {

// Flips any triangle whose winding disagrees with its vertex normals, so the mesh follows
// mesh_data.h (cross(b - a, c - a) along the normals).
void WindOutward(MeshData& mesh);

SharedMesh MakeBox(glm::vec3 size, glm::vec4 color = glm::vec4(1.0f));
SharedMesh MakeSphere(float radius, int rings, int segments, glm::vec4 color = glm::vec4(1.0f));
SharedMesh MakeTorus(float radius, float tube, int rings, int segments);
// A square in the XZ plane facing up, with uvs repeating `tiles` times.
SharedMesh MakeGround(float size, float tiles);

// Two-tone checks, width x height pixels, `cells` across.
SharedImage MakeChecker(int width, int height, int cells, glm::vec4 a, glm::vec4 b);
// Soft horizontal waves, tiling.
SharedImage MakeWaves(int size);

struct DemoAssets {
  SharedMesh island = MakeBox({12.0f, 1.0f, 12.0f}, {0.49f, 0.78f, 0.36f, 1.0f});
  SharedMesh cat = MakeSphere(0.6f, 16, 24);
  SharedMesh ring = MakeTorus(0.75f, 0.18f, 24, 12);
  SharedMesh crate = MakeBox({1.2f, 1.2f, 1.2f});
  SharedMesh sea = MakeGround(80.0f, 16.0f);
  SharedImage waves = MakeWaves(128);
  SharedImage checker =
      MakeChecker(64, 64, 4, {1.0f, 0.85f, 0.55f, 1.0f}, {0.85f, 0.6f, 0.35f, 1.0f});
};

// Drawable size in pixels; time in seconds drives the little animations.
FrameDescription BuildDemoFrame(const DemoAssets& assets, glm::ivec2 drawable, double time);

}  // namespace engine::desktop::demo
