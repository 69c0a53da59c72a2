#include "content/cat_template.h"

#include <memory>

#include "behaviours/look_at_camera.h"
#include "behaviours/rotate.h"
#include "behaviours/timed_object_disabler.h"
#include "cat/critical_hit_spot.h"
#include "cat/ground_checker.h"
#include "content/collision_layers.h"
#include "content/procedural/arena_meshes.h"
#include "content/procedural/notice_pictures.h"
#include "content/procedural/sprites.h"
#include "content/ui_builder.h"
#include "platform/ui/layout.h"
#include "platform/components/media_components.h"
#include "platform/components/nav_components.h"
#include "platform/components/physics_components.h"
#include "platform/components/render_components.h"

namespace content {

namespace {

engine::GameObject& Child(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          engine::Vector3 localPosition = engine::Vector3(0.f)) {
  engine::GameObject& child = scene.CreateGameObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

engine::SharedMaterial Tinted(const std::string& name, engine::Color color) {
  auto material = std::make_shared<engine::Material>();
  material->name = name;
  material->color = color;
  return material;
}

// Tinted with the player's colour under the player's cat.
engine::SharedImage PlayerRingSprite() {
  static const engine::SharedImage ring =
      std::make_shared<const engine::ImageData>(procedural::RingSprite());
  return ring;
}

}  // namespace

Bonkling& BuildCatTemplate(engine::Scene& scene, const CatTemplateSpec& spec,
                           engine::Transform* parent, engine::SharedMesh ringMesh) {
  engine::GameObject& root = scene.CreateGameObject("Cat_" + spec.id, parent);
  root.SetActive(false);
  TagWithLayer(root, CriticalHitSpot::kCatTag);

  auto& body = root.AddComponent<engine::Rigidbody>();
  body.mass = 1.f;
  body.constraints = engine::kFreezeRotationX | engine::kFreezeRotationZ;
  auto& agent = root.AddComponent<engine::NavMeshAgent>();
  agent.radius = kRingRadius;
  agent.height = 1.f;
  agent.acceleration = 40.f;
  auto& sound = root.AddComponent<engine::AudioSource>();

  // The ring's bumpers: a cross of two boxes and a square between them, close to the round
  // outline of the ring, all on the cat's own object so a bump always finds the cat.
  std::vector<engine::Ref<engine::BoxCollider>> bumpers;
  const float h = kRingHeight;
  for (engine::Vector3 size : {engine::Vector3(2.f * kRingRadius, h, 0.8f * kRingRadius),
                               engine::Vector3(0.8f * kRingRadius, h, 2.f * kRingRadius),
                               engine::Vector3(1.5f * kRingRadius, h, 1.5f * kRingRadius)}) {
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.center = {0.f, h / 2.f, 0.f};
    box.size = size;
    bumpers.push_back(&box);
  }

  engine::GameObject& model = Child(scene, root, "Model", {0.f, h * 0.55f, 0.f});
  auto& modelRenderer = model.AddComponent<engine::MeshRenderer>();
  modelRenderer.sharedMaterial = Tinted("Cat " + spec.id, engine::Color::White());
  auto& animator = model.AddComponent<engine::Animator>();

  engine::GameObject& ring = Child(scene, root, "Ring");
  auto& ringRenderer = ring.AddComponent<engine::MeshRenderer>();
  ringRenderer.sharedMaterial = Tinted("Ring", engine::Color{0.95f, 0.95f, 0.95f, 1.f});

  engine::GameObject& marker = Child(scene, root, "MainCharacterRing", {0.f, 0.02f, 0.f});
  auto& markerRenderer = marker.AddComponent<engine::SpriteRenderer>();
  markerRenderer.size = engine::Vector2(2.6f * kRingRadius);
  markerRenderer.sprite = PlayerRingSprite();
  marker.AddComponent<Rotate>();  // its teeth turn round the player's cat
  marker.SetActive(false);

  // The weak spot sits at the back of the ring; the ground checker under its middle.
  engine::GameObject& weakSpot = Child(scene, root, "WeakSpot", {0.f, h / 2.f, -kRingRadius});
  weakSpot.layer = kWeakSpotLayer;
  auto& weakSpotTrigger = weakSpot.AddComponent<engine::SphereCollider>();
  weakSpotTrigger.isTrigger = true;
  weakSpotTrigger.radius = 0.2f;
  engine::GameObject& groundChecker = Child(scene, root, "GroundChecker", {0.f, 0.05f, 0.f});
  // Reaches a little below and above the ring's foot, so a hop over the top does not count
  // as leaving the map.
  groundChecker.layer = kGroundCheckerLayer;
  auto& groundTrigger = groundChecker.AddComponent<engine::SphereCollider>();
  groundTrigger.isTrigger = true;
  groundTrigger.radius = 0.25f;

  engine::GameObject& hit = Child(scene, root, "HitParticle");
  auto& hitParticles = hit.AddComponent<engine::ParticleSystem>();
  hitParticles.startColor = engine::Color{1.f, 0.95f, 0.6f, 1.f};
  hit.AddComponent<TimedObjectDisabler>().timer = 0.6f;  // goes out so the next bump re-lights it
  hit.SetActive(false);
  engine::GameObject& crit = Child(scene, root, "CritParticle", {0.f, 0.6f, 0.f});
  auto& critParticles = crit.AddComponent<engine::ParticleSystem>();
  critParticles.burstCount = 32;
  critParticles.playOnAwake = false;
  critParticles.startColor = engine::Color{1.f, 0.35f, 0.2f, 1.f};

  // The floating name label: a small world-space panel with the cat's flag and name that
  // sizes itself to the name.
  engine::GameObject& label = Child(scene, root, "FloatingUI", {0.f, 1.5f, 0.f});
  label.transform().SetLocalScale(engine::Vector3(0.01f));
  label.AddComponent<LookAtCamera>();
  auto& labelCanvas = label.AddComponent<engine::Canvas>();
  labelCanvas.renderMode = engine::Canvas::RenderMode::kWorldSpace;
  engine::RectTransform& labelRect = engine::RectTransformOf(label);
  labelRect.sizeDelta = {200.f, 56.f};
  auto& labelBack = label.AddComponent<engine::Image>();
  // Dark enough under every name colour, on grass, sand or sea.
  labelBack.color = engine::Color{0.04f, 0.04f, 0.1f, 0.62f};
  labelBack.sprite = ui::PanelSprite();
  auto& row = label.AddComponent<engine::HorizontalLayoutGroup>();
  row.padding = {12, 14, 6, 6};
  row.spacing = 8.f;
  row.childAlignment = engine::TextAnchor::kMiddleCenter;
  row.childForceExpandWidth = false;
  row.childForceExpandHeight = false;
  auto& fitter = label.AddComponent<engine::ContentSizeFitter>();
  fitter.horizontalFit = engine::ContentSizeFitter::FitMode::kPreferredSize;
  engine::Image& flag = ui::MakeImage(scene, label, "Flag", ui::Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {48.f, 30.f}),
                                      engine::Color::White());
  auto& flagSize = flag.gameObject().AddComponent<engine::LayoutElement>();
  flagSize.preferredWidth = 48.f;
  flagSize.preferredHeight = 30.f;
  engine::Text& name = ui::MakeText(scene, label, "Name", ui::Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {140.f, 44.f}),
                                    spec.catName, 34);
  name.horizontalOverflow = engine::Text::HorizontalWrapMode::kOverflow;
  label.SetActive(false);

  auto& cat = root.AddComponent<Bonkling>();
  if (spec.withMeshes) {
    // Most of the roster waits unseen in the shop: a cat's mesh is made when first drawn.
    modelRenderer.mesh =
        engine::DrawnWhenNeeded("cat", [look = spec.look] { return procedural::Cat(look); });
    ringRenderer.mesh =
        ringMesh ? std::move(ringMesh) : engine::OnlyDrawn(procedural::BumperRing());
    // The notice that the cat is the player's now shows its face.
    cat.catSprite = std::make_shared<const engine::ImageData>(procedural::CatPortrait(spec.look));
  }

  cat.id = spec.id;
  cat.catName = spec.catName;
  cat.rigidbodyRef = &body;
  cat.agent = &agent;
  cat.catAS = &sound;
  cat.bumpers = bumpers;
  cat.bonklingAnim = &animator;
  cat.bonklingAnimName = {"Idle", "Start", "Bump"};
  cat.modelRendererRef = {engine::Ref<engine::Renderer>(&modelRenderer)};
  cat.mainCharacterRing = &markerRenderer;
  cat.particleGO = {engine::Ref<engine::GameObject>(&hit)};
  cat.critParticle = &critParticles;
  cat.floatingUI = &label;
  cat.floatingUIRT = &labelRect;
  cat.floatingImage = &flag;
  cat.floatingText = &name;
  cat.idleTimerMinMax = {2.f, 4.f};
  cat.bumpTimeMinMax = {3.f, 6.f};

  weakSpot.AddComponent<CriticalHitSpot>().bonklingRef = &cat;
  groundChecker.AddComponent<GroundChecker>().bonklingRef = &cat;
  return cat;
}

}  // namespace content
