/*
 * Builds one frame's description from the scene's current state, in an order that matters. Enabled
 * cameras are gathered, sorted by depth and thinned of those that would be painted over; the
 * topmost screen camera left also becomes the projector for labels in the world. Each remaining
 * camera then yields a view filled by AddMeshes, and AddInterface runs last because it checks
 * pictures against the render targets those cameras registered. Animation is computed here from
 * engine::Time and the animators' start times, so nothing is stored between frames.
 */
#include "app/frame_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/state_animation.h"
#include "platform/components/media_components.h"
#include "platform/components/render_components.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/draw_list.h"

namespace app {

namespace desktop = engine::desktop;

namespace {

glm::vec4 ToVec4(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

// The animator that drives an object's look: its own or the nearest parent's.
const engine::Animator* AnimatorOf(const engine::GameObject& object) {
  // The object itself is tried first, so its own enabled animator wins; a disabled one is passed
  // over and the climb goes on. Null means that no enabled animator was found up to the root.
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (const auto* a = t->gameObject().GetComponent<engine::Animator>(); a && a->enabled())
      return a;
  return nullptr;
}

// Without an animator or a current state the default StateLook is returned. Otherwise the look
// depends on the state's name and the seconds of game time since it began.
StateLook LookOf(const engine::GameObject& object) {
  const engine::Animator* animator = AnimatorOf(object);
  if (!animator || animator->currentState().empty()) return {};
  return LookOfState(animator->currentState(), engine::Time::time() - animator->stateStartTime());
}

// What one camera draws: the meshes, sprites and particle bursts on the layers it sees.
void AddMeshes(engine::Scene& scene, const engine::Camera& camera, desktop::View3D& view) {
  auto seen = [&](const engine::Component& c) { return camera.Sees(c.gameObject().layer); };
  for (engine::GameObject* root : scene.rootObjects()) {
    for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (!r->enabled || !r->mesh || !seen(*r)) continue;
      desktop::MeshItem item;
      item.mesh = r->mesh;
      item.model = r->transform().localToWorldMatrix();
      // Meshes use only an animator on their own object; unlike LookOf, this does not climb to the
      // parents.
      if (const engine::Animator* a = r->GetComponent<engine::Animator>()) {
        const StateLook look =
            LookOfState(a->currentState(), engine::Time::time() - a->stateStartTime());
        // Multiplying on the right applies the look in the object's local space: scale first, then
        // lift, so offsetY is not stretched by the look's own scale. Height takes both factors:
        // scale 1.2 with scaleY 0.5 gives 0.6 in y and 1.2 in x and z.
        item.model = item.model *
                     glm::translate(glm::mat4(1.f), {0.f, look.offsetY, 0.f}) *
                     glm::scale(glm::mat4(1.f), {look.scale, look.scale * look.scaleY, look.scale});
      }
      item.color = ToVec4(r->EffectiveColor());
      if (const auto& m = r->sharedMaterial) {
        item.texture = m->mainTexture;
        item.textureOffset = m->textureOffset;
        item.textureScale = m->textureScale;
        item.unlit = m->unlit;
      }
      // The small margin under 1 keeps rounding in the colour product from turning an opaque mesh
      // transparent.
      item.transparent = item.color.a < 0.999f;
      item.castsShadow = r->castShadows;
      item.receivesShadow = r->receiveShadows;
      view.meshes.push_back(std::move(item));
    }
    for (engine::SpriteRenderer* s : root->GetComponentsInChildren<engine::SpriteRenderer>()) {
      if (!s->enabled || !seen(*s)) continue;
      desktop::SpriteItem item;
      item.image = s->sprite;
      item.position = s->transform().position();
      const engine::Vector3 scale = s->transform().lossyScale();
      // The sprite's height follows the z scale because a flat sprite lies in the x-z plane; the
      // object's y scale has no effect on it.
      item.size = s->size * glm::vec2(scale.x, scale.z);
      item.color = ToVec4(s->color) * ToVec4(s->EffectiveColor());
      item.billboard = s->faceCamera;
      // A flat sprite lies in the object's ground plane, facing up.
      item.rotation = s->transform().rotation() * engine::Euler(90.f, 0.f, 0.f);
      view.sprites.push_back(std::move(item));
    }
    for (engine::ParticleSystem* p : root->GetComponentsInChildren<engine::ParticleSystem>()) {
      if (!p->isPlaying() || !seen(*p)) continue;
      const float t = static_cast<float>(engine::Time::time() - p->playStartTime());
      // The floor of 0.01 s avoids dividing by a zero duration. Only life is clamped: a burst of
      // 0.5 s at t = 0.25 has life 0.5, while t itself runs on past the duration for as long as
      // the system reports that it is playing.
      const float life = std::clamp(t / std::max(p->duration, 0.01f), 0.f, 1.f);
      desktop::ParticleBatch batch;
      batch.additive = true;
      const engine::Vector3 origin = p->transform().position();
      for (int i = 0; i < p->burstCount; ++i) {
        // A fixed spray per burst: golden-angle directions, a little upward, slowing down.
        const float angle = static_cast<float>(i) * 2.39996323f;
        // Rise steps through 0.3 to 0.8 without random numbers: i = 1 gives 7 and 0.65, i = 2
        // gives 14 % 11 = 3 and 0.45. As 7 and 11 share no factor, eleven particles in a row get
        // eleven different rises, and a burst looks the same whenever it is rebuilt for the same
        // t.
        const float rise = 0.3f + 0.5f * static_cast<float>((i * 7) % 11) / 10.f;
        const engine::Vector3 dir =
            glm::normalize(engine::Vector3(std::cos(angle), rise, std::sin(angle)));
        // The damping factor falls from 1 to 0.5 over the burst. With startSpeed 4 and a duration
        // of 1 s, a particle is 1.5 units out at t = 0.5 and 2 units out at t = 1. The drop of 2t²
        // below is added separately, straight down in world space.
        const float travel = p->startSpeed * t * (1.f - 0.5f * life);
        desktop::Particle particle;
        particle.position = origin + dir * travel - engine::Vector3(0.f, 2.f * t * t, 0.f);
        // Size shrinks to 30% while alpha reaches zero at life 1, so a finished burst has faded
        // out instead of vanishing at once.
        particle.size = p->startSize * (1.f - 0.7f * life);
        particle.color = ToVec4(p->startColor);
        particle.color.a *= 1.f - life;
        batch.particles.push_back(particle);
      }
      view.particles.push_back(std::move(batch));
    }
  }
}

// A pinhole camera reduced to what label placement needs. tanHalfFov belongs to the vertical field
// of view, aspect is width over height, and inverseRotation must undo the camera's rotation so
// that local z is the depth ahead of it.
struct Projector {
  engine::Vector3 position;
  engine::Quaternion inverseRotation;
  float tanHalfFov;
  float aspect;
  glm::vec2 size;
  // Screen pixels, top-left origin, and how many pixels a world unit there spans; false
  // behind the camera.
  bool Project(engine::Vector3 p, glm::vec2* out, float* pixelsPerUnit) const {
    const engine::Vector3 local = inverseRotation * (p - position);
    // The limit also keeps the divisions below away from zero. On false neither output is written.
    if (local.z <= 0.05f) return false;
    // Both x and y run from -1 to 1 across the view, with y upwards, hence the flip when pixels
    // are made. Points beyond that range still return true with coordinates off the screen. For
    // scale: 1080 pixels high, tanHalfFov 1 and depth 5.4 give 1080 / 10.8 = 100 pixels per unit.
    const float x = local.x / (local.z * tanHalfFov * aspect);
    const float y = local.y / (local.z * tanHalfFov);
    *out = {(x * 0.5f + 0.5f) * size.x, (0.5f - y * 0.5f) * size.y};
    *pixelsPerUnit = size.y / (2.f * local.z * tanHalfFov);
    return true;
  }
};

// Elements are appended in the draw list's order. Each rect becomes x, y, width, height in pixels
// from the top left. A null projector means that no screen camera exists, and labels in the world
// are then left out.
void AddInterface(engine::Scene& scene, glm::ivec2 drawable, const Projector* projector,
                  desktop::FrameDescription& frame) {
  const float height = static_cast<float>(drawable.y);
  for (const engine::InterfaceDrawItem& item : engine::CollectInterfaceDrawList(scene)) {
    glm::vec4 rect;
    float textScale = 1.f;
    if (item.worldSpace) {
      // Labels in the world face the camera: placed at their centre, sized by their
      // distance, whichever way the cat under them turns.
      if (!projector) continue;
      const engine::Vector3 centre =
          (item.corners[0] + item.corners[1] + item.corners[2] + item.corners[3]) * 0.25f;
      // The maps' tops are at height 0 and labels float 1.5 m over their cats: a label this
      // low belongs to a cat that has dropped off the map, and is left out.
      constexpr float kLowestLabel = 0.5f;
      if (centre.y < kLowestLabel) continue;
      glm::vec2 onScreen;
      float pixelsPerUnit = 0.f;
      if (!projector->Project(centre, &onScreen, &pixelsPerUnit)) continue;
      // Corners 1 and 3 are the neighbours of corner 0, so these edge lengths give the label's
      // size however it is turned.
      const float width = glm::length(item.corners[3] - item.corners[0]) * pixelsPerUnit;
      const float heightPx = glm::length(item.corners[1] - item.corners[0]) * pixelsPerUnit;
      rect = {onScreen.x - width / 2.f, onScreen.y - heightPx / 2.f, width, heightPx};
      // Fonts shrink with the label: a rect 40 high that projects to 20 pixels gives 0.5, so size
      // 24 is drawn at 12. A rect without height keeps 1 to avoid the division.
      textScale = item.screenRect.height > 0.f ? heightPx / item.screenRect.height : 1.f;
    } else {
      const engine::Rect& r = item.screenRect;
      // Interface rects count y from the bottom, the frame from the top. With a drawable 1000
      // high, y = 100 and height 50 become 1000 - 150 = 850.
      rect = {r.x, height - (r.y + r.height), r.width, r.height};
    }
    engine::Color color = item.color;
    if (engine::GameObject* source = dynamic_cast<engine::GameObject*>(engine::Object::Find(item.source))) {
      // Scaling is about the rect's centre, and offsetY lifts by a share of the scaled height. A
      // rect at y = 100, 40 high, with scale 0.5 becomes 20 high at y = 110; an offsetY of 0.5
      // then moves it up 10 to y = 100. An item whose source is not found keeps its plain rect and
      // colour.
      const StateLook look = LookOf(*source);
      color.a *= look.alpha;
      const glm::vec2 centre(rect.x + rect.z / 2.f, rect.y + rect.w / 2.f);
      rect.z *= look.scale;
      rect.w *= look.scale;
      rect.x = centre.x - rect.z / 2.f;
      rect.y = centre.y - rect.w / 2.f - look.offsetY * rect.w;
      textScale *= look.scale;
    }
    if (color.a <= 0.001f) continue;

    desktop::UiElement element;
    if (item.kind == engine::InterfaceDrawItem::Kind::kText) {
      desktop::UiText text;
      text.text = item.text;
      text.rect = rect;
      text.fontSize = item.fontSize * textScale;
      text.sizeTagScale = item.sizeTagScale * textScale;
      text.color = ToVec4(color);
      text.alignment = item.alignment;
      text.richText = item.richText;
      text.wrap = item.wrap;
      text.bold = item.bold;
      text.lineSpacing = item.lineSpacing;
      element.shape = std::move(text);
    } else {
      // A picture of a camera that draws nothing this frame (switched off with its screen)
      // is left out rather than shown empty.
      if (item.kind == engine::InterfaceDrawItem::Kind::kRawImage && item.renderTarget != 0 &&
          std::none_of(frame.renderTargets.begin(), frame.renderTargets.end(),
                       [&](const desktop::RenderTargetDescription& t) { return t.id == item.renderTarget; }))
        continue;
      desktop::UiQuad quad;
      quad.rect = rect;
      quad.color = ToVec4(color);
      quad.image = item.image;
      quad.renderTarget = item.kind == engine::InterfaceDrawItem::Kind::kRawImage ? item.renderTarget : 0;
      quad.uvRect = {item.uvRect.x, item.uvRect.y, item.uvRect.width, item.uvRect.height};
      quad.rotationDegrees = -item.rotationDegrees;  // ours turn counter-clockwise
      // The pivot is a fraction of the rect, so an empty rect must be skipped. The rotation
      // centre's y is flipped as the rect's was: a rect at x = 100, 200 wide, with its centre of
      // rotation at x = 200 gives 0.5.
      if (rect.z > 0.f && rect.w > 0.f && !item.worldSpace)
        quad.pivot = {(item.rotationCenter.x - rect.x) / rect.z,
                      ((height - item.rotationCenter.y) - rect.y) / rect.w};
      if (item.filled) {
        using Method = engine::Image::FillMethod;
        quad.fill.amount = item.fillAmount;
        // Any method other than horizontal or vertical is drawn as a full radial fill.
        quad.fill.method = item.fillMethod == Method::kHorizontal ? desktop::FillMethod::kHorizontal
                           : item.fillMethod == Method::kVertical ? desktop::FillMethod::kVertical
                                                                  : desktop::FillMethod::kRadial360;
        // The cast goes by number, so both origin enums must keep matching values; reordering one
        // would silently change where fills start.
        quad.fill.origin = static_cast<desktop::FillOrigin>(static_cast<int>(item.fillOrigin));
        quad.fill.clockwise = item.fillClockwise;
      }
      element.shape = std::move(quad);
    }
    frame.ui.push_back(std::move(element));
  }
}

}  // namespace

desktop::FrameDescription BuildFrame(engine::Scene& scene, glm::ivec2 drawableSize) {
  desktop::FrameDescription frame;
  std::vector<engine::Camera*> cameras;
  for (engine::GameObject* root : scene.rootObjects())
    for (engine::Camera* c : root->GetComponentsInChildren<engine::Camera>())
      if (c->enabled()) cameras.push_back(c);
  // Ascending depth is the drawing order, and the stable sort keeps cameras of equal depth in the
  // order the scene gave them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });

  // A screen camera that clears the screen hides every screen camera drawn before it.
  for (std::size_t i = cameras.size(); i-- > 1;) {
    // Searching from the top finds the last clearing camera first, so one hit is enough. With
    // screen cameras at depths 0, 1 (clearing) and 2, the first is dropped and the others stay.
    // Cameras that draw into a texture are kept, as are those of equal depth.
    if (cameras[i]->targetTexture == 0 && cameras[i]->clearColor) {
      std::erase_if(cameras, [&](const engine::Camera* c) {
        return c->targetTexture == 0 && c->depth < cameras[i]->depth;
      });
      break;
    }
  }
  std::optional<Projector> projector;
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    // The topmost screen camera places labels that float over the world.
    engine::Camera* camera = *it;
    // In this reversed walk the first screen camera met has the greatest depth, and later ones
    // leave it alone. The max(1, ...) guards the aspect against a drawable of zero height.
    if (camera->targetTexture == 0 && !projector)
      projector = Projector{camera->transform().position(),
                            glm::inverse(camera->transform().rotation()),
                            std::tan(glm::radians(camera->fieldOfView) / 2.f),
                            static_cast<float>(drawableSize.x) / std::max(1, drawableSize.y),
                            glm::vec2(drawableSize)};
  }
  for (engine::Camera* camera : cameras) {
    desktop::View3D view;
    view.position = camera->transform().position();
    view.rotation = camera->transform().rotation();
    view.verticalFovDegrees = camera->fieldOfView;
    view.nearPlane = camera->nearClipPlane;
    view.farPlane = camera->farClipPlane;
    // A camera that does not clear colour resets depth alone, so its view lies over what earlier
    // cameras drew.
    view.clear = camera->clearColor ? desktop::ClearMode::kColor : desktop::ClearMode::kDepthOnly;
    view.clearColor = ToVec4(camera->backgroundColor);
    view.lighting.fog = true;
    view.lighting.fogColor = glm::vec3(view.clearColor);
    view.lighting.shadows = true;
    view.lighting.shadowCenter = view.position + camera->transform().forward() * 12.f;
    if (camera->targetTexture > 0) {
      view.target = camera->targetTexture;
      // AddInterface looks these ids up: a raw image showing target 3 is drawn only if a camera
      // with targetTexture 3 got this far.
      frame.renderTargets.push_back(
          {camera->targetTexture, glm::ivec2(camera->targetSize)});
    }
    AddMeshes(scene, *camera, view);
    frame.views.push_back(std::move(view));
  }
  AddInterface(scene, drawableSize, projector ? &*projector : nullptr, frame);
  return frame;
}

desktop::FrameDescription BuildFrame(engine::Scene& scene, const ScreenArea& area) {
  desktop::FrameDescription frame = BuildFrame(scene, area.size);
  // Only the area's place is recorded here; the interface's coordinates stay relative to the
  // area's own top-left corner.
  frame.areaOrigin = area.origin;
  frame.areaSize = area.size;
  return frame;
}

}  // namespace app
