/*
 * Each pass clears the seen marks, walks every root's sources to fire queued shots and to start,
 * stop or retune voices, then drops the entries no source claimed.
 */
#include "app/audio_bridge.h"

#include "platform/components/media_components.h"
#include "platform/core/game_object.h"

namespace app {

void AudioBridge::Sync(engine::Scene& scene) {
  for (auto& [id, playing] : voices_) playing.seen = false;
  for (engine::GameObject* root : scene.rootObjects()) {
    for (engine::AudioSource* source : root->GetComponentsInChildren<engine::AudioSource>()) {
      const float volume = source->mute ? 0.f : source->volume;
      for (const auto& shot : source->pendingOneShots)
        device_.PlayOneShot(shot.clip, volume * shot.volumeScale);
      // Left in place, the shots would sound again on the next Sync.
      source->pendingOneShots.clear();

      Playing& playing = voices_[source->handle().index];
      playing.seen = true;
      // A new entry holds generation 0, so a source still at 0 starts nothing; voice 0 stands for
      // silence.
      if (playing.generation != source->playGeneration) {
        if (playing.voice) device_.Stop(playing.voice);
        playing.voice = source->isPlaying() ? device_.Play(source->clip, volume, source->loop) : 0;
        playing.generation = source->playGeneration;
      } else if (playing.voice) {
        device_.SetVolume(playing.voice, volume);
      }
    }
  }
  // Sources that went away (destroyed or inactive) fall silent.
  for (auto it = voices_.begin(); it != voices_.end();) {
    // The voice must stop before the erase, which discards its only id here.
    if (!it->second.seen) {
      if (it->second.voice) device_.Stop(it->second.voice);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
