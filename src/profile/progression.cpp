// Earning and spending coins, earning experience, the rank it buys, and the main-menu
// counters that show all three.
#include "profile/progression.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "platform/core/saturating.h"
#include "platform/core/time.h"
#include "platform/services/text.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace {

// Earnings count up on the counters in about a fifth of a second, whatever the amount.
constexpr float kCountUpSpeed = 5.f;

}  // namespace

int Progression::RankForExp(const std::vector<PlayerRank>& table, float exp, int current) {
  if (table.empty()) return current;
  int rank = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (exp < static_cast<float>(table[i].expReq)) return std::max(0, static_cast<int>(i) - 1);
    rank = static_cast<int>(i);
  }
  return rank;
}

void Progression::VisitFields(engine::FieldVisitor& v) {
  v("rankDb", rankDb);
  v("coinAmountText", coinAmountText);
  v("expAmountText", expAmountText);
  v("rankNameText", rankNameText);
  v("mainMenuExpBar", mainMenuExpBar);
  v("mainMenuRankIcon", mainMenuRankIcon);
  v("levelUpSequenceUIPanel", levelUpSequenceUIPanel);
  v("levelUpSequenceCurrentLevelImage", levelUpSequenceCurrentLevelImage);
  v("levelUpSequenceCurrentLevelName", levelUpSequenceCurrentLevelName);
  v("genericBlockerPanel", genericBlockerPanel);
}

// ---- coins ----

void GameManager::EarnCoin(int _amount) {
  StartSequence(CoinCountUp(_amount));
}

engine::Sequence GameManager::CoinCountUp(int _amount) {
  if (AudioManager::instance) AudioManager::instance->PlayCoinEndSFX();
  // The step is fixed at the start; the amount is added only at the end, so the balance
  // never changes while the counter runs.
  float remaining = static_cast<float>(_amount);
  float shown = static_cast<float>(coin);
  const float step = engine::Time::deltaTime() * static_cast<float>(_amount) * kCountUpSpeed;
  // Without a step (a frame that took no time) the count would never end: pay at once.
  while (remaining > 0.f && step > 0.f) {
    remaining -= step;
    shown += step;
    if (remaining < 0.f) break;
    if (coinAmountText) coinAmountText->text = std::to_string(engine::SaturatingCast<int>(shown));
    co_await engine::NextFrame();
  }
  coin = engine::SaturatingAdd(coin, _amount);
  RefreshUI();
  SaveData();
}

void GameManager::UseCoin(int _amount) {
  // The shop checks the balance before it spends.
  coin -= _amount;
  RefreshUI();
  SaveData();
}

// ---- experience ----

void GameManager::EarnExp(float _amount) {
  StartSequence(ExpCountUp(engine::SaturatingCast<int>(_amount)));
}

engine::Sequence GameManager::ExpCountUp(int _amount) {
  float remaining = static_cast<float>(_amount);
  float shown = exp - GetRankExpReq(currentLevel);
  const float span = GetRankExpReq(nextLevel) - GetRankExpReq(currentLevel);
  const float step = static_cast<float>(_amount) * engine::Time::deltaTime() * kCountUpSpeed;
  // The counter may run past the span (130/100) when the amount reaches the next rank; the
  // redraw at the end shows the new rank.
  while (remaining > 0.f && step > 0.f) {
    remaining -= step;
    shown += step;
    if (remaining < 0.f) break;
    if (expAmountText)
      expAmountText->text =
          std::to_string(std::lround(shown)) + "/" + engine::text::FormatFloat(span);
    co_await engine::NextFrame();
  }
  exp += static_cast<float>(_amount);
  CheckCurrentLevel();
  RefreshUI();
  SaveData();
}

// ---- ranks ----

float GameManager::GetRankExpReq(int _level) const {
  if (_level < 0 || _level >= static_cast<int>(rankDb.size())) return 0.f;
  return static_cast<float>(rankDb[static_cast<std::size_t>(_level)].expReq);
}

std::string GameManager::GetRankName(int _level) const {
  if (_level < 0 || _level >= static_cast<int>(rankDb.size())) return {};
  return rankDb[static_cast<std::size_t>(_level)].name;
}

engine::Sprite GameManager::GetRankSprite(int _level) const {
  if (_level < 0 || _level >= static_cast<int>(rankDb.size())) return {};
  return rankDb[static_cast<std::size_t>(_level)].rankSprite;
}

void GameManager::CheckCurrentLevel() {
  const int old = currentLevel;
  currentLevel = RankForExp(rankDb, exp, currentLevel);
  // A rise of several ranks at once is one level-up screen, showing the last.
  if (currentLevel > old) {
    StartSequence(LevelUpSequence());
  } else {
    ToggleGenericBlocker(false);
    if (gameLoaded && CanShowRateApp(false)) ToggleRateUsUi(true);
  }
  if (mainMenuRankIcon) mainMenuRankIcon->sprite = GetRankSprite(currentLevel);
  const int lastRow = std::max(0, static_cast<int>(rankDb.size()) - 1);
  nextLevel = std::min(currentLevel + 1, lastRow);
}

void GameManager::RefreshUI() {
  if (coinAmountText) coinAmountText->text = std::to_string(coin);
  const float a = exp - GetRankExpReq(currentLevel);
  const float b = GetRankExpReq(nextLevel) - GetRankExpReq(currentLevel);
  if (expAmountText)
    expAmountText->text = engine::text::FormatFloat(a) + "/" + engine::text::FormatFloat(b);
  // At the last rank there is no span left: the bar is full.
  if (mainMenuExpBar) mainMenuExpBar->fillAmount = b > 0.f ? std::clamp(a / b, 0.f, 1.f) : 1.f;
  const int lastRow = static_cast<int>(rankDb.size()) - 1;
  if (nextLevel >= lastRow && exp >= GetRankExpReq(nextLevel) && expAmountText)
    expAmountText->text = "MAX";
  if (rankNameText) rankNameText->text = GetRankName(currentLevel);
}

void GameManager::ToggleGenericBlocker(bool _state) {
  if (genericBlockerPanel) genericBlockerPanel->SetActive(_state);
}
