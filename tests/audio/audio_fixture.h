#pragma once
// A scene with the game manager and the audio manager as the main scene builds it, its clips
// carrying only their names.
#include "audio/audio_manager.h"
#include "content/audio_builder.h"
#include "core/game_manager.h"
#include "platform/services/player_prefs.h"
#include "platform/ui/toggle.h"
#include "support/game_fixture.h"

namespace testsupport {

inline content::AudioContent TestAudioContent() {
  content::AudioContent audio;
  // The builder makes clips by the library's names; a few fields get sounds of their own so
  // a test can tell them apart by name.
  for (const char* field : content::kAudioClipFields) audio.clips[field] = "pop";
  audio.clips["gameBGM"] = "menu_music";
  audio.clips["camIntroStinger"] = "camera_intro";
  audio.clips["splashSFX"] = "splash";
  audio.clips["explodeSFX"] = "explosion";
  audio.clips["botBumpSFX"] = "bot_bump";
  audio.clips["growSFX"] = "grow";
  audio.clipLists["mapBGM"] = {"map_music_0", "map_music_1"};
  audio.clipLists["buttonSFX"] = {"click", "click_high"};
  audio.clipLists["bumpSFX"] = {"bump"};
  return audio;
}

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
