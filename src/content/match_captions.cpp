/*
 * Drives two captions from the game time since each came on. The countdown works out its text anew
 * each frame and acts only when that text changes, so a step pops and sounds once. The transition
 * moves its paw each frame and fills in the map's name once GameManager holds a valid choice.
 */
#include "content/match_captions.h"

#include <cmath>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace content {

// With releaseAfter at 3.8, READY? holds for the first 0.8 s, then the numbers run until GO! at
// 3.8 s.
CountdownCaption::Step CountdownCaption::StepAt(double seconds, float releaseAfter) {
  const double left = static_cast<double>(releaseAfter) - seconds;
  if (left <= 0.0) return Step::kGo;
  if (left > 3.0) return Step::kReady;
  return Step::kNumber;
}

std::string CountdownCaption::CaptionAt(double seconds, float releaseAfter) {
  switch (StepAt(seconds, releaseAfter)) {
    case Step::kGo:
      return "<size=150>GO!</size>";
    case Step::kReady:
      return "<size=120>READY?</size>\nBump everyone off!";
    case Step::kNumber:
      break;
  }
  const double left = static_cast<double>(releaseAfter) - seconds;
  // Here left is above 0 and at most 3, so rounding up gives 3, 2 or 1: 1.9 s into 3.8 shows 2.
  return "<size=170>" + std::to_string(static_cast<int>(std::ceil(left))) + "</size>";
}

void CountdownCaption::OnEnable() {
  shownAt_ = engine::Time::time();
  // Forgetting the last text makes the first step count as a change when the panel comes on again.
  shown_.clear();
  Update();
}

void CountdownCaption::Update() {
  if (!caption) return;
  const double seconds = engine::Time::time() - shownAt_;
  const std::string now = CaptionAt(seconds, releaseAfter);
  if (now == shown_) return;
  shown_ = now;
  caption->text = now;
  if (pop) pop->Play("Pop");
  if (!sound) return;
  const Step step = StepAt(seconds, releaseAfter);
  if (step == Step::kNumber) sound->ChildPlayCountdownSFX();
  if (step == Step::kGo) sound->ChildPlayGoSFX();
}

void TransitionCaption::OnEnable() {
  shownAt_ = engine::Time::time();
  if (paw) pawHome_ = paw->anchoredPosition;
  // The index carries over between showings, so each takes the next hint and wraps round after the
  // last.
  if (hint && !hints.empty()) hint->text = hints[nextHint_++ % hints.size()];
  if (mapName) mapName->text.clear();
}

void TransitionCaption::Update() {
  const double t = engine::Time::time() - shownAt_;
  if (paw) {
    // A hop every 0.6 s and a little sway: the screen is alive while the arena is made.
    const double phase = std::fmod(t, 0.6) / 0.6;
    // Half a sine wave per hop, so the paw only rises from home: 46 units up at 0.3 s, back down
    // at 0.6 s.
    const float hop = static_cast<float>(std::sin(phase * 3.14159265358979));
    paw->SetAnchoredPosition(pawHome_ + engine::Vector2(0.f, 46.f * hop));
    paw->transform().SetLocalRotation(
        engine::Euler(0.f, 0.f, 12.f * static_cast<float>(std::sin(t * 5.2))));
  }
  GameManager* gm = GameManager::instance.get();
  if (mapName && gm && t >= mapChosenAfter && gm->chosenMapIndex >= 0 &&
      gm->chosenMapIndex < gm->GetAvailableMapCount()) {
    mapName->text = gm->mapsAvailable[static_cast<std::size_t>(gm->chosenMapIndex)].name;
  }
}

}  // namespace content
