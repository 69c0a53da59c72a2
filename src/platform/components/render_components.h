#pragma once
// What the renderer draws, as state: meshes and sprites with shared materials and
// per-renderer colour overrides, and cameras (optionally into a render target that an
// interface raw image shows).
#include <map>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/render/image_data.h"
#include "platform/render/mesh_data.h"

namespace engine {

// Shared by every renderer that uses it: changing it changes them all (the sea's scrolling
// texture offset, a map's colours).
struct Material {
  std::string name;
  Color color = Color::White();
  SharedImage mainTexture;
  Vector2 textureOffset{0.f};
  Vector2 textureScale{1.f};
  bool unlit = false;
  std::map<std::string, float, std::less<>> floats;

  float GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.f : it->second;
  }
  void SetFloat(std::string property, float value) { floats[std::move(property)] = value; }
};
using SharedMaterial = std::shared_ptr<Material>;

// Per-renderer overrides of material properties ("_Color").
class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view property, Color c) { colors_[std::string(property)] = c; }
  bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
  Color GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::White() : it->second;
  }
  void Clear() { colors_.clear(); }
  bool empty() const { return colors_.empty(); }

 private:
  std::map<std::string, Color, std::less<>> colors_;
};

class Renderer : public Component {
 public:
  bool enabled = true;
  // Big backdrops (the sea, the ground) switch these off: nothing shows their shadow, and
  // a software renderer pays for every pixel of the shadow pass and of each lookup.
  bool castShadows = true;
  bool receiveShadows = true;
  SharedMaterial sharedMaterial;
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  // The colour this renderer is drawn with: the override when set, else the material's.
  Color EffectiveColor() const;
  void VisitFields(FieldVisitor& v) override { v("enabled", enabled); }

 private:
  MaterialPropertyBlock block_;
};

class MeshRenderer final : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  SharedMesh mesh;
};

class SpriteRenderer final : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer)
 public:
  SharedImage sprite;
  Color color = Color::White();
  Vector2 size{1.f};  // world units
  bool faceCamera = false;  // false: lies in the object's XZ plane (a ring on the floor)
  void VisitFields(FieldVisitor& v) override {
    Renderer::VisitFields(v);
    v("color", color);
    v("size", size);
  }
};

// A render target made for a camera: the id the renderer knows it by (Camera::targetTexture,
// RawImage::renderTarget), its size in pixels and the bits of its depth buffer. Releasing one
// is only a matter of no camera drawing into it any more: the renderer keeps a target exactly
// while a camera of the frame draws into it.
struct RenderTexture {
  int id = 0;
  Vector2 size{0.f};
  int depthBits = 0;

  static constexpr const char* kTypeName = "RenderTexture";
  void VisitFields(FieldVisitor& v) {
    v("id", id);
    v("size", size);
    v("depthBits", depthBits);
  }
};
// A new target with an id no other target made this way has; the scene's own fixed ids stay
// below the first one.
RenderTexture NewRenderTexture(int width, int height, int depthBits);

class Camera final : public Behaviour {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  Color backgroundColor{0.45f, 0.75f, 0.95f, 1.f};
  bool clearColor = true;
  float depth = 0.f;  // lower draws first
  int targetTexture = 0;  // 0: the screen; else a render target that raw images show
  Vector2 targetSize{512.f, 512.f};
  // The layers drawn: bit n set draws objects on layer n. Every layer unless set.
  int cullingMask = ~0;
  // Width over height of what it draws: its target's, else the screen's.
  float aspect() const;
  // Draws into `target` from now on (its id and size).
  void DrawInto(const RenderTexture& target);
  bool Sees(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
  }
  void VisitFields(FieldVisitor& v) override {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("targetTexture", targetTexture);
    v("cullingMask", cullingMask);
  }
};

class Light final : public Behaviour {
  ENGINE_COMPONENT(Light)
 public:
  Color color = Color::White();
  float intensity = 1.f;
  float ambient = 0.45f;
};

}  // namespace engine
