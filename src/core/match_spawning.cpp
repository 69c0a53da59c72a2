// Placing the cats of a match: the player's cat, the bots drawn from the pool, and their
// release and freeze.
#include <string>

#include "cat/bonkling.h"
#include "cat/camera_follow.h"
#include "cat/movement_analog.h"
#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace {

// The entry of a per-cat list, or `fallback` when the scene supplied too few.
template <class T>
T EntryOr(const std::vector<T>& list, int index, T fallback) {
  // A list of 3 answers indices 0 to 2 and gives the fallback for 3. T is deduced from both the
  // list and the fallback, so the two types must match exactly.
  if (index < 0 || index >= static_cast<int>(list.size())) return fallback;
  return list[static_cast<std::size_t>(index)];
}

void CheckEnoughPerCat(std::size_t supplied, int needed, const char* what) {
  if (static_cast<int>(supplied) < needed)
    engine::Log::Error(std::string("Only ") + std::to_string(supplied) + " " + what + " for " +
                       std::to_string(needed) + " cats: the others get a stand-in");
}

}  // namespace

// Turns the cat about the vertical axis only, by lifting or lowering the point it looks at to the
// cat's own height. The cat must already be in position, as the heading is worked out from there.
void GameManager::FaceMapMidPoint(engine::Transform& cat) const {
  if (!mapMidPoint) return;
  engine::Vector3 target = mapMidPoint->position();
  const engine::Vector3 from = cat.position();
  target.y = from.y;
  const engine::Vector3 toward = target - from;
  if (glm::dot(toward, toward) < 1e-10f) return;  // standing on it: any heading will do
  cat.LookAt(target);
}

// Rebuilds inMatchBonkling from empty, the player's cat first, then hands over to
// SpawnEnemyOnPoint for the bots. The spawn points, colours and flags of this match must be ready
// beforehand; SetupMatch prepares them in its earlier steps.
void GameManager::PlaceMainCharacter() {
  CatManager* cats = CatManager::instance.get();
  if (cats) cats->ResetAllPooledEnemyStats();
  mainCharacterBonklingRef = cats ? cats->mainMenuCat : engine::Ref<Bonkling>();
  Bonkling* player = mainCharacterBonklingRef.get();
  inMatchBonkling.clear();
  if (!player) {
    engine::Log::Error("No cat on the main-menu stage: the match starts without the player");
  } else {
    if (camFollowScriptRef) {
      camFollowScriptRef->SetTarget(player);
      camFollowScriptRef->LerpMainCatCameraPos();
    }
    if (controlRef) {
      controlRef->mainBonkling = player;
      controlRef->gameObject().SetActive(true);
    }

    player->FactoryReset();
    // These are the same four updates that follow a scored elimination; here they run before the
    // match, and only when growthAdWatched is set.
    if (growthAdWatched) {
      player->UpdateBonklingSize();
      player->UpdateBonklingCollisionPower();
      player->UpdateBonklingMass();
      player->UpdateBonklingSpeed();
    }

    // Number 0 marks the player: GivePointToBonklingWithNumber updates the kill counter and the
    // missions for that number alone, and bots are numbered from 1.
    player->playerNumber = 0;
    CheckEnoughPerCat(inMatchColor.size(), 1, "cat colours");
    const engine::Color color = EntryOr(inMatchColor, 0, engine::Color::White());
    if (player->floatingText) player->floatingText->color = color;
    player->currentColor = color;
    if (player->mainCharacterRing) {
      player->mainCharacterRing->color = color;
      player->mainCharacterRing->gameObject().SetActive(true);
    }

    if (!inMatchSpawnPoint.empty() && inMatchSpawnPoint.front()) {
      player->transform().SetPosition(inMatchSpawnPoint.front()->position());
    } else {
      engine::Log::Error("The map has no spawn point: the player's cat starts where it stands");
    }
    FaceMapMidPoint(player->transform());
    // The heading is applied as the local yaw every frame, so keep the local one.
    player->eulerAngleY = player->transform().localEulerAngles().y;

    player->SetBumpersState(true);
    player->gameObject().SetActive(true);
    // The used point leaves the shared list, so no bot is placed on it and
    // GetRandomIdleTargetForEnemyBonkling cannot pick it later.
    if (!inMatchSpawnPoint.empty()) inMatchSpawnPoint.erase(inMatchSpawnPoint.begin());
    if (camFollowScriptRef) camFollowScriptRef->SetEnabled(true);
    inMatchBonkling.push_back(player);
  }

  rnd = engine::Rng::NewClockSeeded();
  if (cats) cats->TogglePooledBonkling(false);
  SpawnEnemyOnPoint();
}

void GameManager::SpawnEnemyOnPoint() {
  std::vector<std::string> names = enemyNames;
  inMatchName = ShuffleList(names);
  // Bots use up points from this copy. inMatchSpawnPoint keeps them, because idle bots go on
  // drawing from it during the match.
  std::vector<engine::Ref<engine::Transform>> points = inMatchSpawnPoint;
  if (maxEnemyCount <= 0) return;

  // Stays 0 when the level has no rank row, which makes the loop below draw from the whole pool.
  int special = 0;
  if (currentLevel >= 0 && currentLevel < static_cast<int>(rankDb.size())) {
    special = rankDb[static_cast<std::size_t>(currentLevel)].specialAmount;
  } else {
    engine::Log::Error("No rank row for level " + std::to_string(currentLevel) +
                       ": bots of any rarity");
  }
  int left = special;
  CheckEnoughPerCat(inMatchName.size(), maxEnemyCount + 1, "bot names");
  CheckEnoughPerCat(inMatchColor.size(), maxEnemyCount + 1, "cat colours");

  for (int i = 0; i < maxEnemyCount; ++i) {
    if (points.empty()) {
      engine::Log::Error("The map has spawn points for " + std::to_string(i) + " of " +
                         std::to_string(maxEnemyCount) + " bots: the others stay out");
      break;
    }
    // The first `special` bots are special ones, the rest ordinary; without specials any cat.
    Bonkling* cat = nullptr;
    // With special = 2 and five bots, left goes 2, 1, 0: bots 0 and 1 are drawn with rarity 1,
    // bots 2 to 4 with rarity 0. With special = 0, every bot comes from the whole pool.
    if (special <= 0) {
      cat = GetRandomPooledBonkling();
    } else if (left <= 0) {
      cat = GetRandomPooledBonklingByRarity(0);
    } else {
      cat = GetRandomPooledBonklingByRarity(1);
      left -= 1;
    }
    // A missing rarity already falls back to the whole pool, so null here means that no cat at all
    // could be drawn.
    if (!cat) {
      engine::Log::Error("The bot pool is empty: the match has no bots");
      break;
    }
    PlaceEnemy(*cat, i, points);
  }
}

// Needs at least one entry in points, which the caller checks before each call. The drawn entry is
// erased from the caller's list, so two bots never take the same one.
void GameManager::PlaceEnemy(Bonkling& cat, int _index,
                             std::vector<engine::Ref<engine::Transform>>& points) {
  const auto pick = static_cast<std::size_t>(MatchRng().Next(static_cast<int>(points.size())));
  const engine::Ref<engine::Transform> anchor = points[pick];
  points.erase(points.begin() + static_cast<std::ptrdiff_t>(pick));
  if (anchor) cat.transform().SetPosition(anchor->position());
  FaceMapMidPoint(cat.transform());
  cat.idleTarget = anchor;

  cat.isMainCharacter = false;
  cat.isEnemy = true;
  cat.FactoryReset();
  // Bot 0 becomes number 1 and reads entry 1 of the flags, names and colours, leaving entry 0 to
  // the player. Scoring finds the cat by this number, so it must be unique within the match.
  cat.playerNumber = _index + 1;

  if (cat.floatingImage) {
    cat.floatingImage->sprite = EntryOr(inMatchFlagSprite, cat.playerNumber, engine::Sprite());
    cat.floatingImage->gameObject().SetActive(false);
  }
  // Entry 0 of the names is never used: the player's cat keeps its own label.
  cat.playerName = EntryOr(inMatchName, cat.playerNumber, cat.catName);
  cat.currentColor = EntryOr(inMatchColor, cat.playerNumber, engine::Color::White());
  if (cat.floatingText) {
    cat.floatingText->text = cat.playerName;
    cat.floatingText->color = cat.currentColor;
  }
  if (cat.floatingUI) cat.floatingUI->SetActive(true);

  cat.SetBumpersState(true);
  // Being active is also what marks the cat as in use: a later draw of the same cat then yields a
  // copy instead of placing it twice.
  cat.gameObject().SetActive(true);
  cat.landingFailed = false;
  cat.UpdateLayoutGroup();
  inMatchBonkling.push_back(&cat);
}

// Callers pass an original that is active, so the copy is switched off at once, with its agent,
// and waits for PlaceEnemy like other pooled cats. It joins bonklingPool and can be drawn again
// later.
Bonkling* GameManager::NewPooledCopy(const Bonkling& original) {
  CatManager* cats = CatManager::instance.get();
  Bonkling& copy = scene().Instantiate(original, cats ? cats->bonklingsPocket.get() : nullptr);
  copy.gameObject().SetActive(false);
  if (copy.agent) copy.agent->SetEnabled(false);
  if (cats) cats->bonklingPool.push_back(&copy);
  return &copy;
}

// Each live pool entry has the same chance, copies included, so a cat with two copies is three
// times as likely to be drawn as one without. Returns null only when there is nothing to draw
// from.
Bonkling* GameManager::GetRandomPooledBonkling() {
  std::vector<Bonkling*> pool;
  if (CatManager* cats = CatManager::instance.get())
    for (const auto& cat : cats->bonklingPool)
      if (cat) pool.push_back(cat.get());
  if (pool.empty()) return nullptr;

  // A cat already in use is drawn again as a new copy, so the pool grows as needed.
  Bonkling* drawn = pool[static_cast<std::size_t>(MatchRng().Next(static_cast<int>(pool.size())))];
  if (!drawn->gameObject().activeInHierarchy()) return drawn;
  return NewPooledCopy(*drawn);
}

// The rarity is a preference, not a guarantee: when no pooled cat has it, the result may be of any
// rarity.
Bonkling* GameManager::GetRandomPooledBonklingByRarity(int _rarity) {
  std::vector<Bonkling*> ofRarity;
  if (CatManager* cats = CatManager::instance.get())
    for (const auto& cat : cats->bonklingPool)
      if (cat && cat->rarity == _rarity) ofRarity.push_back(cat.get());
  if (ofRarity.empty()) {
    engine::Log::Error("The bot pool has no cat of rarity " + std::to_string(_rarity) +
                       ": drawing from the whole pool");
    return GetRandomPooledBonkling();
  }

  Bonkling* drawn =
      ofRarity[static_cast<std::size_t>(MatchRng().Next(static_cast<int>(ofRarity.size())))];
  if (!drawn->gameObject().activeInHierarchy()) return drawn;
  return NewPooledCopy(*drawn);
}

// Releases the cats with true and freezes them with false, switching agents, gravity and the
// objects themselves together. Targets and the start animation are set only on release.
void GameManager::ToggleAllInMatchBonkling(bool _state) {
  for (const auto& ref : inMatchBonkling) {
    Bonkling* cat = ref.get();
    if (!cat) continue;
    if (cat->isEnemy && cat->agent) cat->agent->SetEnabled(_state);
    // While frozen, this flag keeps bots out of the candidates in GetTargetForEnemyBonkling; the
    // player's cat stays a candidate regardless.
    cat->landingFailed = !_state;
    if (cat->rigidbodyRef) cat->rigidbodyRef->useGravity = _state;
    cat->gameObject().SetActive(_state);
    if (!_state) continue;
    if (cat->isEnemy) cat->target = GetTargetForEnemyBonkling(*cat);
    cat->PlayAnimNo(Bonkling::kStartAnim);
  }
}
