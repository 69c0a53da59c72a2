#pragma once
// A scene with the game manager and the audio manager as the main scene builds it, its clips
// carrying only their names.
#include "audio/audio_manager.h"
#include "content/audio_builder.h"
#include "core/game_manager.h"
#include "platform/services/player_prefs.h"
#include "platform/ui/toggle.h"
#include "support/game_fixture.h"
#include "support/sound_log.h"

namespace testsupport {

class AudioFixture : public GameFixture {
 protected:
  void BuildManagers() {
    gm = &scene().CreateGameObject("GameManager").AddComponent<GameManager>();
    gm->SetEnabled(false);  // no start-up sequence: the tests call the audio manager themselves
    menu = &scene().CreateGameObject("Menu");
    audio = &content::BuildAudioManager(scene(), TestAudioContent(),
                                        {.withSounds = false, .menuCanvas = menu});
  }
  static std::string ClipName(const engine::AudioSource* player) {
    return player && player->clip ? player->clip->name : "none";
  }
  std::string Record() const { return engine::PlayerPrefs::GetString("audio"); }

  GameManager* gm = nullptr;
  engine::GameObject* menu = nullptr;
  AudioManager* audio = nullptr;
};

}  // namespace testsupport
