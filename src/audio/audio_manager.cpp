/*
 * Plays the music and sound effects and keeps their volumes in step with the settings switches and
 * the saved record. Initialize restores the volumes into the players and starts the music. From
 * then on the players hold the current volumes: UpdateToggleUI sets the switches from them,
 * ToggleSound and ToggleMusic set them from the switches, and SaveData writes them out when the
 * settings panel closes. Enabling the component also asks for an interstitial ad, with a banner to
 * follow.
 */
#include "audio/audio_manager.h"

#include "core/game_manager.h"
#include "core/panels.h"
#include "core/saved_record.h"
#include "core/singleton.h"
#include "platform/core/time.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/text.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "sdk/sdk.h"

void AudioManager::Awake() { ClaimSingleton(*this, instance); }

void AudioManager::OnEnable() { Sdk::showInter(&AudioManager::BannerAfterInterstitial); }

void AudioManager::OnDisable() {
  Sdk::hideInter();
  Sdk::hideBanner();
}

// A closed interstitial and a failed one both lead to the banner; other states are ignored.
void AudioManager::BannerAfterInterstitial(AdState _state) {
  if (_state == AdState::CLOSE || _state == AdState::ERROR) Sdk::showBanner();
}

// The volumes are loaded before the music starts, so it does not begin at the wrong level.
void AudioManager::Initialize() {
  LoadData();
  PlayGameBGM();
  if (versionText) {
    // Without a GameManager the build number is shown as 0.
    const int build = GameManager::instance ? GameManager::instance->buildNumber : 0;
    versionText->text = "v" + std::string(engine::Application::version()) + " (" +
                        std::to_string(build) + ")";
  }
}

namespace {

void SetVolume(engine::AudioSource* player, float volume) {
  if (player) player->volume = volume;
}

// A missing player counts as silent, so SaveData would write 0 for it.
float VolumeOf(const engine::AudioSource* player) { return player ? player->volume : 0.f; }

// A volume of the record: a number, kept within what a player can take.
std::optional<float> RecordVolume(const std::string& piece) {
  const std::optional<float> value = engine::text::TryParseFloat(piece);
  if (!value) return std::nullopt;
  // A number out of range is pulled in rather than refused: 1.7 becomes 1.
  return std::clamp(*value, 0.f, 1.f);
}

std::optional<AudioManager::SavedVolumes> ReadVolumes(const std::string& record) {
  const std::vector<std::string> pieces = saved_record::Entries(record, ',');
  // "0.5,0.8" gives sound 0.5 and music 0.8. Pieces after the second are ignored, but one that is
  // no number voids the whole record, so the two volumes are taken together or not at all.
  if (pieces.size() < 2) return std::nullopt;
  const std::optional<float> sound = RecordVolume(pieces[0]);
  const std::optional<float> music = RecordVolume(pieces[1]);
  if (!sound || !music) return std::nullopt;
  return AudioManager::SavedVolumes{*sound, *music};
}

}  // namespace

// Reads the record without touching players or switches. An absent record and an unreadable one
// both give nullopt; LoadData, which has to tell them apart, loads the record itself.
std::optional<AudioManager::SavedVolumes> AudioManager::LoadSavedVolumes() {
  const std::optional<std::string> record = saved_record::Load(kAudioKey);
  return record ? ReadVolumes(*record) : std::nullopt;
}

void AudioManager::LoadData() {
  const std::optional<std::string> record = saved_record::Load(kAudioKey);
  const std::optional<SavedVolumes> volumes = record ? ReadVolumes(*record) : std::nullopt;
  if (record && !volumes) {
    // A damaged record is left as it is, to be written anew when the settings panel closes.
    engine::Log::Error("The saved record \"audio\" is not two volumes (\"" + *record +
                       "\"): the default volumes apply");
  }
  if (!volumes) {
    SetVolume(loopSFXPlayer.get(), sfxMaxVol);
    SetVolume(sfxPlayer.get(), sfxMaxVol);
    SetVolume(bgmPlayer.get(), bgmMaxVol);
    // Only an absent record is created here, from the default volumes just set.
    if (!record) SaveData();
    return;
  }
  SetVolume(sfxPlayer.get(), volumes->sound);
  SetVolume(loopSFXPlayer.get(), volumes->sound);
  SetVolume(bgmPlayer.get(), volumes->music);
  // Comes after the players are set, because the switches take their position from the players'
  // volumes.
  UpdateToggleUI();
}

// One volume stands for each kind: sfxPlayer for sound and bgmPlayer for music. The order, sound
// first, is the one ReadVolumes expects.
void AudioManager::SaveData() {
  // Locale-independent numbers, so the ',' between them can never be a decimal comma.
  saved_record::Save(kAudioKey, engine::text::FormatFloat(VolumeOf(sfxPlayer.get())) + "," +
                                    engine::text::FormatFloat(VolumeOf(bgmPlayer.get())));
}

void AudioManager::UpdateToggleUI() {
  // A switch that changes here raises its handler, which sets the players from it.
  if (soundToggle) soundToggle->SetIsOn(VolumeOf(sfxPlayer.get()) > 0.f);
  if (musicToggle) musicToggle->SetIsOn(VolumeOf(bgmPlayer.get()) > 0.f);
}

// The switch decides when there is one; the player's volume is only the fallback.
bool AudioManager::GetSoundToggle() const {
  return soundToggle ? soundToggle->isOn() : VolumeOf(sfxPlayer.get()) > 0.f;
}

bool AudioManager::GetMusicToggle() const {
  return musicToggle ? musicToggle->isOn() : VolumeOf(bgmPlayer.get()) > 0.f;
}

// Knows only full and silent: switching off and on again ends at sfxMaxVol, whatever the volume
// was before.
void AudioManager::ToggleSound() {
  const float volume = GetSoundToggle() ? sfxMaxVol : 0.f;
  SetVolume(loopSFXPlayer.get(), volume);
  SetVolume(sfxPlayer.get(), volume);
}

// Stingers follow the music switch and take bgmMaxVol, not the sound volume.
void AudioManager::ToggleMusic() {
  const float volume = GetMusicToggle() ? bgmMaxVol : 0.f;
  SetVolume(stingerPlayer.get(), volume);
  SetVolume(bgmPlayer.get(), volume);
}

// Follows the switch rather than sfxPlayer's present volume, so the result is either sfxMaxVol or
// 0.
float AudioManager::ObjectPlayerVolume() const { return GetSoundToggle() ? sfxMaxVol : 0.f; }

void AudioManager::ToggleAudioUI(bool _state) {
  if (_state) {
    if (GameManager::instance) GameManager::instance->SetCurrentScene("SETTINGS");
    if (audioSettingsUI) audioSettingsUI->SetActive(true);
    PlayState(audioSettingAnim, audioSettingsAnimName, kOpenState);
    return;
  }
  // Saved before the closing animation starts, so the record does not depend on the sequence
  // running to its end.
  SaveData();
  StartSequence(CloseAudioUICorou());
}

// The scene name changes at once, but the panel stays active for kPanelCloseSeconds, as
// deactivating it sooner would cut off its closing animation.
engine::Sequence AudioManager::CloseAudioUICorou() {
  if (GameManager::instance) GameManager::instance->SetCurrentScene("MAINMENU");
  PlayState(audioSettingAnim, audioSettingsAnimName, kCloseState);
  co_await engine::Wait(kPanelCloseSeconds);
  if (audioSettingsUI) audioSettingsUI->SetActive(false);
}

void AudioManager::PlayGameBGM() {
  if (!bgmPlayer) return;
  bgmPlayer->clip = gameBGM;
  bgmPlayer->Play();
}

void AudioManager::PlayMapBGM(int mapIndex) {
  // An index outside the list leaves the present music playing.
  if (!bgmPlayer || mapIndex < 0 || mapIndex >= static_cast<int>(mapBGM.size())) return;
  bgmPlayer->clip = mapBGM[static_cast<std::size_t>(mapIndex)];
  bgmPlayer->Play();
}

void AudioManager::NoBGM() {
  if (!bgmPlayer) return;
  bgmPlayer->clip = noBGM;
  bgmPlayer->Stop();
}

void AudioManager::ChangeBgmWithFade(engine::SharedClip newBGM, float time) {
  StartSequence(FadeBgm(std::move(newBGM), time));
}

// The clip is taken by value because a coroutine keeps its parameters across waits, while a
// reference could outlive what it points to.
engine::Sequence AudioManager::FadeBgm(engine::SharedClip newBGM, float time) {
  // Music off: the fade is skipped and the player keeps its clip.
  if (!bgmPlayer || bgmPlayer->volume == 0.f) co_return;
  // A fade without a length would never move the volume: switch at once.
  const float step = time > 0.f ? 1.f / time : 1e9f;
  // `time` is the length of a fade over the full range from 1 to 0, and the step is volume per
  // second: with a time of 2, falling from 0.6 takes 1.2 seconds. The player is tested again after
  // each frame, since it may be gone by then.
  while (bgmPlayer && bgmPlayer->volume > 0.f) {
    bgmPlayer->volume -= engine::Time::deltaTime() * step;
    co_await engine::NextFrame();
  }
  if (!bgmPlayer) co_return;
  // The last step usually lands a little below zero, so the volume is set to exactly 0.
  bgmPlayer->volume = 0.f;
  bgmPlayer->Stop();
  bgmPlayer->clip = newBGM;
  if (!newBGM) {
    // Silence, at full volume, so music switched on later is heard at once.
    bgmPlayer->volume = bgmMaxVol;
    co_return;
  }
  bgmPlayer->Play();
  // Rises at the same step as the fall, but only up to bgmMaxVol. Leaving as soon as that is
  // reached saves a frame above the limit, and the line after the loop removes the overshoot.
  while (bgmPlayer && bgmPlayer->volume < bgmMaxVol) {
    bgmPlayer->volume += engine::Time::deltaTime() * step;
    if (bgmPlayer->volume >= bgmMaxVol) break;
    co_await engine::NextFrame();
  }
  if (bgmPlayer) bgmPlayer->volume = bgmMaxVol;
}

void AudioManager::StopLoopSFXPlayer() {
  if (!loopSFXPlayer) return;
  loopSFXPlayer->clip = nullptr;
  loopSFXPlayer->Stop();
}

void AudioManager::OneShot(engine::AudioSource* player, const engine::SharedClip& clip) {
  // A missing player or clip means silence, so the Play methods below need no checks of their own.
  if (player && clip) player->PlayOneShot(clip);
}

void AudioManager::OneShotRandom(engine::AudioSource* player,
                                 const std::vector<engine::SharedClip>& clips) {
  // Has to come first, since an empty list has no entry to pick. The pick itself relies on Range
  // leaving out its upper bound.
  if (clips.empty()) return;
  OneShot(player, clips[static_cast<std::size_t>(
                      engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

// Stingers use their own player, which ToggleMusic mutes; the effects below go through sfxPlayer
// and follow the sound switch.
void AudioManager::PlayCamIntroStinger() { OneShot(stingerPlayer.get(), camIntroStinger); }
void AudioManager::PlayWinStinger() { OneShot(stingerPlayer.get(), winStinger); }
void AudioManager::PlayLoseStinger() { OneShot(stingerPlayer.get(), loseStinger); }
void AudioManager::PlayButtonSFX() { OneShotRandom(sfxPlayer.get(), buttonSFX); }
// Plays one particular button sound instead of a random one; an index outside the list plays
// nothing.
void AudioManager::PlaySelectedButtonSFX(int index) {
  if (index >= 0 && index < static_cast<int>(buttonSFX.size()))
    OneShot(sfxPlayer.get(), buttonSFX[static_cast<std::size_t>(index)]);
}
void AudioManager::PlayPlayButtonSFX() { OneShot(sfxPlayer.get(), playButtonSFX); }
void AudioManager::PlayButtonCloseSFX() { OneShot(sfxPlayer.get(), buttonCloseSFX); }
void AudioManager::PlayCountdownSFX() { OneShot(sfxPlayer.get(), countdownSFX); }
void AudioManager::PlayGoSFX() { OneShot(sfxPlayer.get(), goSFX); }
// Bumps pick at random from a list, like the button sounds, while PlayBotBumpSFX has a single
// clip.
void AudioManager::PlayBumpSFX() { OneShotRandom(sfxPlayer.get(), bumpSFX); }
void AudioManager::PlayMushroomBumpSFX() { OneShot(sfxPlayer.get(), mushroomBumpSFX); }
void AudioManager::PlayCritSFX() { OneShot(sfxPlayer.get(), critSFX); }
void AudioManager::PlayDieSFX() { OneShot(sfxPlayer.get(), dieSFX); }
void AudioManager::PlayGrowSFX() { OneShot(sfxPlayer.get(), growSFX); }
void AudioManager::PlayCoinSpawnSFX() { OneShot(sfxPlayer.get(), coinSpawnSFX); }
void AudioManager::PlayCoinEndSFX() { OneShot(sfxPlayer.get(), coinEndSFX); }
void AudioManager::PlayUIPopSFX() { OneShot(sfxPlayer.get(), uiPopSFX); }
void AudioManager::PlayNotiSFX() { OneShot(sfxPlayer.get(), notiSFX); }
void AudioManager::PlayRankUpSFX() { OneShot(sfxPlayer.get(), rankUpSFX); }
void AudioManager::PlayRateSFX() { OneShot(sfxPlayer.get(), rateSFX); }
void AudioManager::PlaySkinScrollSFX() { OneShot(sfxPlayer.get(), skinScrollSFX); }
void AudioManager::PlayBuyCatSFX() { OneShot(sfxPlayer.get(), buyCatSFX); }
void AudioManager::PlayDailyCollectSFX() { OneShot(sfxPlayer.get(), dailyCollectSFX); }
void AudioManager::PlayDailyShakeSFX() { OneShot(sfxPlayer.get(), dailyShakeSFX); }
void AudioManager::PlayDailyTopOpenSFX() { OneShot(sfxPlayer.get(), dailyTopOpenSFX); }
void AudioManager::PlayDoubleRewardSFX() { OneShot(sfxPlayer.get(), doubleRewardSFX); }
void AudioManager::PlayBotBumpSFX() { OneShot(sfxPlayer.get(), botBumpSFX); }
void AudioManager::PlayBotCritSFX() { OneShot(sfxPlayer.get(), botCritSFX); }
void AudioManager::PlaySplashSFX() { OneShot(sfxPlayer.get(), splashSFX); }
void AudioManager::PlayExplodeSFX() { OneShot(sfxPlayer.get(), explodeSFX); }

// The names are plain strings written by hand, so renaming a member does not change the name the
// visitor is given.
void AudioManager::VisitFields(engine::FieldVisitor& v) {
  v("bgmMaxVol", bgmMaxVol);
  v("sfxMaxVol", sfxMaxVol);
  v("audioListener", audioListener);
  v("bgmPlayer", bgmPlayer);
  v("stingerPlayer", stingerPlayer);
  v("sfxPlayer", sfxPlayer);
  v("loopSFXPlayer", loopSFXPlayer);
  v("audioSettingsUI", audioSettingsUI);
  v("audioSettingAnim", audioSettingAnim);
  v("audioSettingsAnimName", audioSettingsAnimName);
  v("soundToggle", soundToggle);
  v("musicToggle", musicToggle);
  v("versionText", versionText);
}
