#pragma once
// What the audio manager played, frame by frame: every one-shot by the name of the clip field
// it came from ("coinEndSFX", "mapBGM[2]"), and every music change with the moment its fade
// began. Call Collect() after each frame; it takes the requests the sound device would take.
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "content/audio_builder.h"
#include "content/content_data.h"
#include "platform/core/time.h"

namespace testsupport {

// A scene's audio content whose clips carry only their names.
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

class SoundLog {
 public:
  struct Shot {
    double at;
    std::string player;  // "stinger" or "sfx"
    std::string field;   // the manager's clip field
  };
  // The music moving to another track (or to silence, "none").
  struct Fade {
    double startedAt;   // the first frame of the fade-out
    double switchedAt;  // the frame the new track went in
    std::string to;
  };

  void Collect() {
    AudioManager* audio = AudioManager::instance.get();
    if (!audio) return;
    const double now = engine::Time::time();
    Drain(*audio, audio->stingerPlayer.get(), "stinger", now);
    Drain(*audio, audio->sfxPlayer.get(), "sfx", now);
    Drain(*audio, audio->bgmPlayer.get(), "bgm", now);
    Drain(*audio, audio->loopSFXPlayer.get(), "loop", now);
    const engine::AudioSource* music = audio->bgmPlayer.get();
    if (!music) return;
    if (music->volume < lastVolume_ && lastVolume_ >= audio->bgmMaxVol && !fadeStart_)
      fadeStart_ = now;
    if (music->clip != lastClip_) {
      fades.push_back({fadeStart_.value_or(now), now, FieldOf(*audio, music->clip)});
      fadeStart_.reset();
      lastClip_ = music->clip;
    }
    lastVolume_ = music->volume;
  }

  // Forgets what was played so far; the music's present track stays the starting point.
  void Clear() {
    shots.clear();
    fades.clear();
  }

  // The fields played, in order, optionally only those of one player.
  std::vector<std::string> Fields(const std::string& player = {}) const {
    std::vector<std::string> fields;
    for (const Shot& shot : shots)
      if (player.empty() || shot.player == player) fields.push_back(shot.field);
    return fields;
  }
  std::vector<double> TimesOf(const std::string& field) const {
    std::vector<double> times;
    for (const Shot& shot : shots)
      if (shot.field == field) times.push_back(shot.at);
    return times;
  }

  std::vector<Shot> shots;
  std::vector<Fade> fades;

 private:
  static std::string FieldOf(AudioManager& audio, const engine::SharedClip& clip) {
    if (!clip) return "none";
    for (const char* field : content::kAudioClipFields)
      if (const engine::SharedClip* slot = content::ClipField(audio, field); slot && *slot == clip)
        return field;
    for (const char* field : content::kAudioClipListFields) {
      const std::vector<engine::SharedClip>* list = content::ClipListField(audio, field);
      for (std::size_t i = 0; list && i < list->size(); ++i)
        if ((*list)[i] == clip) return std::string(field) + "[" + std::to_string(i) + "]";
    }
    return "?" + clip->name;
  }

  void Drain(AudioManager& audio, engine::AudioSource* player, const char* name, double now) {
    if (!player) return;
    for (const auto& shot : player->pendingOneShots)
      shots.push_back({now, name, FieldOf(audio, shot.clip)});
    player->pendingOneShots.clear();
  }

  engine::SharedClip lastClip_;
  float lastVolume_ = 0.f;
  std::optional<double> fadeStart_;
};

}  // namespace testsupport
