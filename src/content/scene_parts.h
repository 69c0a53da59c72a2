#pragma once
// The parts the main scene is assembled from, each built by its own file. Internal to the
// scene builders.
#include "content/content_data.h"
#include "platform/components/render_components.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class GameManager;
class MovementAnalog;

namespace engine {
class InputField;
}  // namespace engine

namespace content {

struct World {
  engine::Camera* camera = nullptr;          // the match camera, also the menu's
  engine::GameObject* cameraRig = nullptr;
  engine::Transform* stage = nullptr;        // where the main-menu cat stands
  engine::Transform* arenas = nullptr;       // parent of the maps (the navigation surface)
  engine::Transform* mapMidPoint = nullptr;
  engine::Transform* particlePocket = nullptr;
  engine::Transform* bulletPocket = nullptr;
  engine::SharedMaterial seaMaterial;
  engine::SharedMaterial cloudMaterial;
};
World BuildWorld(engine::Scene& scene, const MapContent& firstMap, bool withMeshes);

struct MainMenu {
  engine::Canvas* canvas = nullptr;
  engine::Button* startButton = nullptr;
  engine::Button* coinButton = nullptr;
  engine::Text* coinText = nullptr;
  engine::Text* expText = nullptr;
  engine::Text* rankNameText = nullptr;
  engine::Image* expBar = nullptr;
  engine::Image* rankIcon = nullptr;
  engine::InputField* nameField = nullptr;
  engine::Text* nameText = nullptr;  // the name shown while nobody types
  engine::GameObject* emptyNameIcon = nullptr;
};
MainMenu BuildMainMenu(engine::Scene& scene);

// The level-up screen over the menu, and the input blocker that stays up while rewards fly.
struct LevelUpScreen {
  engine::GameObject* panel = nullptr;
  engine::Image* rankImage = nullptr;
  engine::Text* rankName = nullptr;
  engine::Button* closeButton = nullptr;
  engine::GameObject* genericBlocker = nullptr;
};
LevelUpScreen BuildLevelUpScreen(engine::Scene& scene);

// Hands the game manager the player's name field, the counters and the level-up screen, and
// binds their controls to it.
void WireProfileScreens(GameManager& gm, const ContentTuning& tuning, const MainMenu& menu,
                        const LevelUpScreen& levelUp);

struct Overlays {
  engine::GameObject* loadingPanel = nullptr;
  engine::GameObject* quitGamePanel = nullptr;
  engine::Animator* quitAnim = nullptr;
  engine::Button* quitYes = nullptr;
  engine::Button* quitNo = nullptr;
  engine::GameObject* transitionPanel = nullptr;
  engine::Animator* transitionAnim = nullptr;
};
Overlays BuildOverlays(engine::Scene& scene);

struct MatchScreen {
  engine::Canvas* canvas = nullptr;
  engine::GameObject* killCountObj = nullptr;
  engine::Text* killCountText = nullptr;
  engine::Text* killFeedText = nullptr;
  engine::GameObject* countdownPanel = nullptr;
  engine::GameObject* tutorialPanel = nullptr;
  engine::Animator* tutorialAnim = nullptr;
  MovementAnalog* control = nullptr;
};
MatchScreen BuildMatchScreen(engine::Scene& scene);

engine::Color Shade(engine::Color c, float factor);

}  // namespace content
