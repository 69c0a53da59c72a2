#pragma once
// One cat: a cat model riding a round bumper ring, with a body, a navigation agent, bumper
// colliders, a floating name label and effects. The same component is the player's cat, a
// bot, a roster copy carrying unlock progress, and a cat in the shop.
#include <string>
#include <vector>

#include "behaviours/object_material_lerp.h"
#include "cat/step_contacts.h"
#include "platform/components/media_components.h"
#include "platform/components/nav_components.h"
#include "platform/components/physics_components.h"
#include "platform/components/render_components.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"
#include "platform/render/image_data.h"

namespace engine {
class RectTransform;
class Image;
class Text;
}  // namespace engine

class Bonkling final : public engine::Behaviour {
  ENGINE_COMPONENT(Bonkling)

 public:
  enum class UNLOCKTYPE { NONE = 0, COIN = 1, ELIM = 2, WIN = 3, DAY = 4, RANK = 5, IAP = 6, PLAY = 7 };
  enum class ABILITY {
    NOTHING = 0, DASHFORWARD = 1, DASHLEFT = 2, DASHRIGHT = 3, BRAKE = 4, SHIELD = 5, JUMP = 6,
    FLY = 7, SPEEDBOOST = 8, SHOOTFORWARD = 9, SHOOTBACK = 10, SHOOTFNB = 11, INVI = 12
  };

  // ---- identity and unlock data (from the template) ----
  std::string id;
  std::string catName;
  std::string iapID;
  std::string unlockDescription;
  UNLOCKTYPE unlockType = UNLOCKTYPE::NONE;
  int rarity = 0;  // 1 special bot, 0 ordinary
  int cost = 0;
  int currentProgress = 0;
  int maxProgress = 0;
  int owned = 0;  // 0 locked, 1 owned
  engine::Sprite catSprite;
  bool isMainCharacter = false;
  bool isEnemy = false;

  // ---- parts of the cat (from the template) ----
  engine::Ref<engine::AudioSource> catAS;
  engine::Ref<engine::GameObject> floatingUI;
  engine::Ref<engine::RectTransform> floatingUIRT;
  engine::Ref<engine::Image> floatingImage;
  engine::Ref<engine::Text> floatingText;
  engine::Ref<engine::SpriteRenderer> mainCharacterRing;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Rigidbody> rigidbodyRef;
  engine::Ref<engine::Animator> bonklingAnim;
  std::vector<std::string> bonklingAnimClip;
  std::vector<std::string> bonklingAnimName;  // [0] idle, [1] at a (re)start, [2] on every bump
  static constexpr int kStartAnim = 1;
  static constexpr int kBumpAnim = 2;
  std::vector<engine::Ref<engine::BoxCollider>> bumpers;
  std::vector<engine::Ref<engine::GameObject>> particleGO;  // [0] at each bump contact
  engine::Ref<engine::ParticleSystem> critParticle;
  std::vector<engine::Ref<engine::Renderer>> modelRendererRef;
  std::vector<engine::Ref<ObjectMaterialLerp>> modelMaterialLerpRef;
  engine::MaterialPropertyBlock propBlock;
  engine::Color currentColor;

  // ---- this match ----
  bool isEliminated = false;
  std::string playerName;
  int playerNumber = -1;  // 0 the player's cat, 1.. bots, -1 outside a match
  int point = 0;
  int kill = 0;
  int deathOrder = 0;
  engine::Ref<Bonkling> target;

  // ---- tuning ----
  float sizeGrowthMultiplier = 0.2f;
  engine::Vector2 idleTimerMinMax{0.f};
  engine::Vector2 bumpTimeMinMax{0.f};
  float fallDownSpeed = 1.75f;
  float forceDuration = 0.25f;
  float collisionPower = 500.f;
  float defaultCollisionPower = 500.f;
  float collisionGrowthMultiplier = 50.f;
  float criticalMultiplier = 2.f;
  float defaultMass = 1.f;
  float massGrowthMultiplier = 0.2f;

  // ---- working state (no template sets these) ----
  bool isPushingCat = false;
  float pushCatTimer = 0.f;
  float bodyDefaultSize = 1.f;
  float floatingUIDefaultSize = 0.01f;
  bool landingFailed = false;
  float defaultAgentSpeed = 2.8f;
  float agentSpeedGrowthMultiplier = 0.2f;
  float extraRotationSpeed = 50.f;
  bool isIdle = false;
  int bumpedTime = 0;
  int bumpedLimit = 5;
  engine::Ref<engine::Transform> idleTarget;
  float idleTimer = 2.f;
  int lastHitByPlayer = -1;
  float lastHitTimer = 0.f;
  float lastHitLimit = 3.f;
  float distanceFromGround = 0.f;
  float groundedRange = 0.4f;
  bool grounded = false;
  engine::Vector2 analogForce{0.f};
  float eulerAngleY = 0.f;
  bool isDraggingBud = false;

  // ---- stats that grow with points ----
  // Points with the growth boost for the boosted player's cat (a float sum).
  float EffectivePoints() const;
  // The same with the boost cut to a whole number, for the body's scale.
  int ScalePoints() const;
  void UpdateBonklingSpeed();
  void UpdateBonklingCollisionPower();
  void UpdateBonklingMass();
  void UpdateBonklingSize();
  engine::Sequence SizeScaleCorou();

  // ---- lifecycle and small operations ----
  void FactoryReset();
  void ToggleConstraints(bool _state);
  void SetBumpersState(bool _state);
  engine::BoxCollider* GetBumperNo(int _index) const;
  void UpdateLayoutGroup();
  void ChangeMaterialColor(engine::Color _color);
  void EnableMaterialLerp();
  void PlayAnimNo(int _index);
  void ActivateParticle(int _index, engine::Vector3 _contactPoint);
  void ActivateCriticalParticle();
  bool GetHasLandingFailed() const { return landingFailed; }
  void SetLandingFailed(bool _state) { landingFailed = _state; }
  float GetLastHitTimer() const { return lastHitTimer; }
  int GetLastHitByPlayerId() const { return lastHitByPlayer; }

  // ---- steering and navigation ----
  // The cat's frame: extra gravity and turning for every cat, then, while it is in play,
  // steering, bot behaviour, forgetting the last hitter and ending a push.
  void Update() override;
  void ManagePlayerMovement();
  void ManageAIMovementAndBehaviour();
  void ExtraGravity();
  void ExtraRotation();
  void ManagePushCatTimer();
  void StartPushCatTimer();
  void FindNewTarget();
  bool CheckDestinationReached() const;
  void SetTarget(Bonkling* _target);
  void SetIdleTarget(engine::Transform* _idleTarget) { idleTarget = _idleTarget; }
  engine::Sequence IdleCountdownCorou();
  void SetAnalogForce(engine::Vector2 _force) { analogForce = _force; }
  void SetEulerAngleY(float _angle) { eulerAngleY = _angle; }
  void SetIsDraggingBud(bool _value) { isDraggingBud = _value; }
  bool GetIsDraggingBud() const { return isDraggingBud; }
  void CheckGrounded();

  // ---- bumps, falls and elimination ----
  void OnCollisionEnter(const engine::Collision& collision) override;
  void PushCat(engine::Vector3 pushDirection, float pushPower);
  void RegisterHitByPlayer(int hittingPlayer);
  void ManageLastHits();
  void UpdateKillFeed(int _killerId, Bonkling& _victim);
  void AttemptToRevive();
  engine::Sequence ChargeDefibrillator();

  // (to.x - from.x, 0, to.z - from.z) at length 1; zero when the two stand on one spot.
  static engine::Vector3 HorizontalDirection(engine::Vector3 from, engine::Vector3 to);
  // The player's elimination message: "YOU BUMPED OFF", the victim's name in its colour as
  // "#RRGGBB", and the points scored in orange on a second line.
  static std::string KillFeedMessage(const std::string& _killerName, engine::Color _victimColor,
                                     const std::string& _victimName, int _pointsScored);

  void OnEnable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  bool IsBoostedPlayer() const;
  // Moves the cat straight ahead along its facing at the agent's speed for this frame.
  void Drift();
  void Eliminate();
  void BumpIntoCat(const engine::Collision& collision);
  void BounceOffObstacle(const engine::Collision& collision);
  StepContacts contactsThisStep_;
};
