#pragma once
// Plays the scene's audio sources on the sound device: starts and stops voices as sources
// play and stop, follows their volumes, and fires their one-shots.
#include <map>

#include "app/desktop/sound_device.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace app {

class AudioBridge {
 public:
  explicit AudioBridge(engine::desktop::SoundDevice& device) : device_(device) {}
  // Once per frame, after the frame ran.
  void Sync(engine::Scene& scene);

 private:
  struct Playing {
    engine::desktop::VoiceId voice = 0;
    std::uint32_t generation = 0;
    bool seen = false;
  };
  engine::desktop::SoundDevice& device_;
  std::map<std::uint32_t, Playing> voices_;  // by source handle index
};

}  // namespace app
