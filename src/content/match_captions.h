#pragma once
// Two small behaviours of the match's start, so it never looks like a hang and reads at a
// glance:
// - CountdownCaption counts "READY?", 3, 2, 1, "GO!" down to the moment the set-up releases
//   the cats (3.8 s of game time after the countdown panel comes on), with a pop each step,
//   a tick at each number and the start sound at "GO!".
// - TransitionCaption puts motion and words on the screen transition: a bobbing paw, a hint,
//   and the name of the map once the set-up has chosen it. They hang under the curtain, so
//   they fade out with it.
#include <string>
#include <vector>

#include "audio/audio_manager_child.h"
#include "platform/components/media_components.h"
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {

class CountdownCaption final : public engine::Behaviour {
  ENGINE_COMPONENT(CountdownCaption)

 public:
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::Animator> pop;  // plays "Pop" at every step; may be empty
  engine::Ref<AudioManagerChild> sound;  // the ticks and the start sound; may be empty
  // Game seconds from the panel coming on to the release of the cats.
  float releaseAfter = 3.8f;

  enum class Step { kReady, kNumber, kGo };
  // Where the countdown stands `seconds` after the panel came on, and what the caption shows.
  static Step StepAt(double seconds, float releaseAfter);
  static std::string CaptionAt(double seconds, float releaseAfter);

  void OnEnable() override;
  void Update() override;

 private:
  double shownAt_ = 0.0;
  std::string shown_;
};

class TransitionCaption final : public engine::Behaviour {
  ENGINE_COMPONENT(TransitionCaption)

 public:
  engine::Ref<engine::RectTransform> paw;
  engine::Ref<engine::Text> mapName;
  engine::Ref<engine::Text> hint;
  std::vector<std::string> hints;
  // The set-up chooses the map this long after the transition comes on.
  float mapChosenAfter = 0.5f;

  void OnEnable() override;
  void Update() override;

 private:
  double shownAt_ = 0.0;
  std::size_t nextHint_ = 0;
  engine::Vector2 pawHome_{0.f};
};

}  // namespace content
