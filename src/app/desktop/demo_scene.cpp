/*
 * Builds small meshes and pictures from formulas and places them in a frame description that
 * changes with the time and the drawable width. The mesh builders append vertices and indices
 * first and pass the result through WindOutward last, so they may list triangles in either
 * winding. BuildDemoFrame makes no assets of its own: it shares the ones it is given, so a caller
 * that keeps one DemoAssets also keeps the pointers stable between frames. It fills an arena view
 * for the screen, a portrait view for render target 1, then the interface that shows that target.
 */
#include "app/desktop/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::desktop::demo {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint8_t Byte(float v) {
  // The clamp must come before the cast: 1.2 would otherwise give 306, which wraps to 50 in a
  // byte. Rounding sends 0.5 (127.5) to 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

glm::mat4 Place(glm::vec3 position, float yawDegrees, glm::vec3 scale = glm::vec3(1.0f)) {
  // The matrices apply right to left: scale in mesh space, then yaw, then the move. Scaling
  // therefore follows the mesh's own axes however far it is turned.
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), position), glm::radians(yawDegrees),
                                glm::vec3(0, 1, 0)),
                    scale);
}

}  // namespace

void WindOutward(MeshData& mesh) {
  // Without one normal per position there is nothing to compare against, so such a mesh stays as
  // it is.
  if (mesh.normals.size() != mesh.positions.size()) return;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const glm::vec3& a = mesh.positions[mesh.indices[t]];
    const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
    const glm::vec3 normal = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] +
                             mesh.normals[mesh.indices[t + 2]];
    // The sum of the three normals need not be normalised, since only the sign matters. A triangle
    // with no area gives 0 and is left alone.
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) {
      std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
  }
}

namespace {
// Two triangles per cell of a (rings + 1) x (segments + 1) grid of vertices.
void AddGridTriangles(MeshData& mesh, int rings, int segments) {
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // Vertices are stored row by row, and a row has one more vertex than it has cells. With 24
      // segments a row is 25 long, so cell r = 1, s = 2 uses a = 27, b = 28, c = 52, d = 53.
      const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
    }
  }
}
}  // namespace

SharedMesh MakeBox(glm::vec3 size, glm::vec4 color) {
  auto mesh = std::make_shared<MeshData>();
  mesh->name = "box";
  const glm::vec3 half = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // For the top and bottom faces +Y is parallel to the normal and the cross product below would
    // be zero, so they take +Z as up.
    const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::cross(up, -n);  // our right, looking at the face from outside
    // Each face gets its own four vertices, because a corner shared between faces could not hold
    // three different normals and uvs.
    const auto base = static_cast<std::uint32_t>(mesh->positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
      // With size 1.2 the +X face has right = +Z, so corner (-1, -1) lands at (0.6, -0.6, -0.6)
      // with uv (0, 0).
      mesh->positions.push_back((n + right * c.x + up * c.y) * half);
      mesh->normals.push_back(n);
      mesh->uvs.push_back((c + 1.0f) * 0.5f);
      mesh->colors.push_back(color);
    }
    // In this order cross(b - a, c - a) points along -n, so WindOutward swaps both triangles of
    // each face.
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  WindOutward(*mesh);
  return mesh;
}

SharedMesh MakeSphere(float radius, int rings, int segments, glm::vec4 color) {
  auto mesh = std::make_shared<MeshData>();
  mesh->name = "sphere";
  for (int r = 0; r <= rings; ++r) {
    // Rings and segments must be at least 1, since both are divisors. Ring 0 is the top pole and
    // the last ring the bottom one.
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float polar = v * kPi;
    // The last column repeats the positions of the first with u = 1 instead of 0. Sharing them
    // would squeeze the whole texture backwards into the final strip of cells.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float azimuth = u * 2.0f * kPi;
      const glm::vec3 n{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                        std::sin(polar) * std::cos(azimuth)};
      mesh->positions.push_back(n * radius);
      mesh->normals.push_back(n);
      mesh->uvs.push_back({u, 1.0f - v});
      mesh->colors.push_back(color);
    }
  }
  AddGridTriangles(*mesh, rings, segments);
  WindOutward(*mesh);
  return mesh;
}

SharedMesh MakeTorus(float radius, float tube, int rings, int segments) {
  auto mesh = std::make_shared<MeshData>();
  mesh->name = "torus";
  for (int r = 0; r <= rings; ++r) {
    const float around = static_cast<float>(r) / static_cast<float>(rings) * 2.0f * kPi;
    const glm::vec3 centre{std::sin(around) * radius, 0.0f, std::cos(around) * radius};
    // Needs a radius above zero, or there is no direction to normalise.
    const glm::vec3 outward = glm::normalize(centre);
    for (int s = 0; s <= segments; ++s) {
      const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
      const glm::vec3 n = outward * std::cos(angle) + glm::vec3(0, 1, 0) * std::sin(angle);
      mesh->positions.push_back(centre + n * tube);
      mesh->normals.push_back(n);
      mesh->uvs.push_back({static_cast<float>(r) / rings, static_cast<float>(s) / segments});
    }
  }
  AddGridTriangles(*mesh, rings, segments);
  WindOutward(*mesh);
  return mesh;
}

SharedMesh MakeGround(float size, float tiles) {
  auto mesh = std::make_shared<MeshData>();
  mesh->name = "ground";
  const float h = size * 0.5f;
  mesh->positions = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
  mesh->normals.assign(4, glm::vec3(0, 1, 0));
  mesh->uvs = {{0, 0}, {tiles, 0}, {tiles, tiles}, {0, tiles}};
  // Both triangles face down as listed, and WindOutward turns them up to match the normals.
  mesh->indices = {0, 1, 2, 0, 2, 3};
  WindOutward(*mesh);
  return mesh;
}

SharedImage MakeChecker(int width, int height, int cells, glm::vec4 a, glm::vec4 b) {
  auto image = std::make_shared<ImageData>();
  image->name = "checker";
  image->width = width;
  image->height = height;
  image->rgba.resize(static_cast<std::size_t>(width * height * 4));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Multiplying before the integer division keeps the cells even when the width is not a
      // multiple of their count. At 64 pixels and 4 cells, x = 15 is in cell 0 and x = 16 in cell
      // 1; the two cell numbers added give the alternation.
      const bool odd = ((x * cells / width) + (y * cells / height)) % 2 == 1;
      const glm::vec4& c = odd ? b : a;
      std::uint8_t* p = &image->rgba[static_cast<std::size_t>((y * width + x) * 4)];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = Byte(c.a);
    }
  }
  return image;
}

SharedImage MakeWaves(int size) {
  auto image = std::make_shared<ImageData>();
  image->name = "waves";
  image->width = size;
  image->height = size;
  image->rgba.resize(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float fx = static_cast<float>(x) / size * 2.0f * kPi;
      const float fy = static_cast<float>(y) / size * 2.0f * kPi;
      // The picture tiles because fx and fy cover one full turn and are multiplied only by whole
      // numbers. The two sines add at most 0.25 each way, so wave stays in 0..1 and red, for
      // example, in 0.16..0.41.
      const float wave = 0.5f + 0.25f * std::sin(fx * 2.0f + std::sin(fy) * 1.5f) +
                         0.25f * std::sin(fy * 3.0f + std::cos(fx) * 2.0f);
      std::uint8_t* p = &image->rgba[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = Byte(0.16f + 0.25f * wave);
      p[1] = Byte(0.45f + 0.25f * wave);
      p[2] = Byte(0.72f + 0.2f * wave);
      p[3] = 255;
    }
  }
  return image;
}

FrameDescription BuildDemoFrame(const DemoAssets& assets, glm::ivec2 drawable, double time) {
  const float t = static_cast<float>(time);
  FrameDescription frame;
  frame.screenClearColor = {0.55f, 0.78f, 0.95f, 1.0f};

  // The match camera: above and behind the arena, looking down at it.
  View3D match;
  match.position = {0.0f, 13.0f, -13.0f};
  // A positive turn about X tips +Z downwards, so from 13 up and 13 back the view axis passes
  // through the origin.
  match.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
  match.verticalFovDegrees = 60.0f;
  match.clearColor = frame.screenClearColor;
  match.lighting.fog = true;
  // Fog shares the clear colour so the distant sea fades towards the background. The farthest
  // corner of the island's top is about 23.8 units away, just short of where fog starts.
  match.lighting.fogColor = glm::vec3(frame.screenClearColor);
  match.lighting.fogStart = 25.0f;
  match.lighting.fogEnd = 70.0f;
  match.lighting.shadows = true;
  // The island's corners are about 8.5 units from the default shadow centre, so this radius holds
  // all of it.
  match.lighting.shadowRadius = 10.0f;

  MeshItem sea;
  sea.castsShadow = false;  // far below everything, and wider than the shadow area
  sea.mesh = assets.sea;
  sea.model = Place({0.0f, -2.0f, 0.0f}, 0.0f);
  sea.texture = assets.waves;
  // The scroll repeats after 20 seconds in u and 50 in v.
  sea.textureOffset = {t * 0.05f, t * 0.02f};
  match.meshes.push_back(sea);

  MeshItem island;
  island.mesh = assets.island;
  island.model = Place({0.0f, -0.5f, 0.0f}, 0.0f);
  match.meshes.push_back(island);

  const glm::vec4 catColors[4] = {{1.0f, 0.55f, 0.2f, 1.0f},
                                  {0.3f, 0.3f, 0.35f, 1.0f},
                                  {0.95f, 0.95f, 0.9f, 1.0f},
                                  {0.6f, 0.4f, 0.85f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    // The four cats sit a quarter turn apart and take about 10.5 seconds per lap.
    const float angle = t * 0.6f + static_cast<float>(i) * kPi / 2.0f;
    const glm::vec3 at{std::sin(angle) * 3.5f, 0.6f, std::cos(angle) * 3.5f};
    MeshItem cat;
    cat.mesh = assets.cat;
    // The direction of travel is 90 degrees ahead of the angle on the circle, so the longer local
    // Z axis points along the path.
    cat.model = Place(at, glm::degrees(angle) + 90.0f, {1.0f, 0.9f, 1.2f});
    cat.color = catColors[i];
    match.meshes.push_back(cat);
    MeshItem ring;
    ring.mesh = assets.ring;
    ring.model = Place(at - glm::vec3(0.0f, 0.35f, 0.0f), 0.0f);
    ring.color = {1.0f, 0.85f, 0.2f, 1.0f};
    match.meshes.push_back(ring);
  }
  for (int i = 0; i < 3; ++i) {
    MeshItem crate;
    crate.mesh = assets.crate;
    crate.texture = assets.checker;
    // Half the crate's height of 1.2, so it rests on the island's top at y = 0.
    crate.model = Place({-4.0f + 4.0f * static_cast<float>(i), 0.6f, 4.5f}, 20.0f * i);
    match.meshes.push_back(crate);
  }
  MeshItem ghost;  // a see-through shield
  ghost.mesh = assets.cat;
  ghost.model = Place({0.0f, 0.8f, 0.0f}, 0.0f, glm::vec3(1.6f));
  // An alpha below 1 is enough to make the item blend; the transparent flag stays false.
  ghost.color = {0.4f, 0.8f, 1.0f, 0.35f};
  match.meshes.push_back(ghost);

  SpriteItem marker;
  marker.position = {0.0f, 2.6f, 0.0f};
  marker.size = {0.8f, 0.8f};
  marker.image = assets.checker;
  marker.color = {1.0f, 1.0f, 1.0f, 0.9f};
  match.sprites.push_back(marker);

  ParticleBatch sparks;
  sparks.additive = true;
  for (int i = 0; i < 40; ++i) {
    const float a = static_cast<float>(i) * 2.4f;
    // Each spark moves out from radius 0.3 to 1.8 in one second and starts again. Its alpha
    // reaches 0 at 1.8, which hides the jump back, and the offset per index spreads the sparks
    // over all stages.
    const float r = 0.3f + std::fmod(t * 1.5f + static_cast<float>(i) * 0.05f, 1.5f);
    sparks.particles.push_back({{std::cos(a) * r, 0.3f + r * 0.6f, std::sin(a) * r},
                                0.25f,
                                {1.0f, 0.75f, 0.3f, std::max(0.0f, 1.0f - r / 1.8f)}});
  }
  match.particles.push_back(sparks);
  // The view is copied here, so it has to be complete by now.
  frame.views.push_back(match);

  // A portrait camera drawing one cat into a texture, shown by the interface.
  frame.renderTargets.push_back({1, {256, 256}});
  View3D portrait;
  portrait.target = 1;
  portrait.position = {0.0f, 0.3f, -2.2f};
  portrait.verticalFovDegrees = 40.0f;
  portrait.clearColor = {1.0f, 0.9f, 0.7f, 1.0f};
  MeshItem star;
  star.mesh = assets.cat;
  star.model = Place({0.0f, 0.0f, 0.0f}, t * 40.0f, {1.0f, 0.9f, 1.2f});
  star.color = catColors[0];
  portrait.meshes.push_back(star);
  frame.views.push_back(portrait);

  // The interface, scaled from a 720-wide layout.
  const float s = static_cast<float>(drawable.x) / 720.0f;
  auto quad = [&](glm::vec4 rect, glm::vec4 color) {
    UiQuad q;
    q.rect = rect * s;
    q.color = color;
    return q;
  };
  frame.ui.push_back({quad({20, 20, 680, 150}, {0.1f, 0.12f, 0.2f, 0.75f}), std::nullopt});
  UiQuad photo = quad({40, 35, 120, 120}, glm::vec4(1.0f));
  photo.renderTarget = 1;
  frame.ui.push_back({photo, std::nullopt});
  UiText name;
  name.text =
      "<b>Ginger</b>  <color=#FFD700>★ 1200</color>\n<size=22>Rank "
      "<color=orange>Tiger</color></size>";
  // Texts do not go through the quad helper, so the rect, font size and size tags must each be
  // scaled here.
  name.rect = glm::vec4(180, 40, 500, 110) * s;
  name.fontSize = 34.0f * s;
  name.sizeTagScale = s;
  name.color = {1.0f, 1.0f, 1.0f, 1.0f};
  frame.ui.push_back({name, std::nullopt});

  UiQuad barBack = quad({40, 1010, 640, 28}, {0.0f, 0.0f, 0.0f, 0.35f});
  frame.ui.push_back({barBack, std::nullopt});
  // Same rect as the backing pushed before it, which shows through where the bar is not filled.
  UiQuad bar = quad({40, 1010, 640, 28}, {0.35f, 0.85f, 0.4f, 1.0f});
  bar.fill = {FillMethod::kHorizontal, 0.5f + 0.5f * std::sin(t), FillOrigin::kLeft, true};
  frame.ui.push_back({bar, std::nullopt});

  UiQuad cooldown = quad({580, 880, 100, 100}, {1.0f, 1.0f, 1.0f, 0.9f});
  cooldown.image = assets.checker;
  cooldown.fill = {FillMethod::kRadial360, std::fmod(t * 0.3f, 1.0f), FillOrigin::kTop, true};
  frame.ui.push_back({cooldown, std::nullopt});

  UiQuad button = quad({185, 1080, 350, 110}, {1.0f, 0.6f, 0.15f, 1.0f});
  // Only the button sways, by up to 2 degrees; a UiText has no rotation, so its label stays level.
  button.rotationDegrees = 2.0f * std::sin(t * 2.0f);
  frame.ui.push_back({button, std::nullopt});
  UiText start;
  start.text = "开始 Ringpaw";
  start.rect = glm::vec4(185, 1080, 350, 110) * s;
  start.fontSize = 48.0f * s;
  start.bold = true;
  start.alignment = TextAnchor::kMiddleCenter;
  start.color = {1.0f, 1.0f, 1.0f, 1.0f};
  frame.ui.push_back({start, std::nullopt});
  return frame;
}

}  // namespace engine::desktop::demo
