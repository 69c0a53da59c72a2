#pragma once
// The one place that plays the game's music and sounds: four players, the catalogue of clips,
// the sound and music switches with their saved record "audio", the settings panel and the
// fade between music tracks. Its object also places the start-up interstitial advert.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/components/media_components.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "sdk/ad_state.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

class AudioManager final : public engine::Behaviour {
  ENGINE_COMPONENT(AudioManager)

 public:
  static inline engine::Ref<AudioManager> instance;
  static constexpr std::string_view kAudioKey = "audio";

  float bgmMaxVol = 1.f;
  float sfxMaxVol = 1.f;
  engine::Ref<engine::AudioListener> audioListener;
  engine::Ref<engine::AudioSource> bgmPlayer;
  engine::Ref<engine::AudioSource> stingerPlayer;
  engine::Ref<engine::AudioSource> sfxPlayer;
  engine::Ref<engine::AudioSource> loopSFXPlayer;
  engine::Ref<engine::GameObject> audioSettingsUI;
  engine::Ref<engine::Animator> audioSettingAnim;
  std::vector<std::string> audioSettingsAnimName;  // [0] open, [1] close
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> musicToggle;
  engine::Ref<engine::Text> versionText;

  // ---- clips ----
  engine::SharedClip gameBGM;
  std::vector<engine::SharedClip> mapBGM;  // by map index
  engine::SharedClip noBGM;                // none: the music stops
  engine::SharedClip camIntroStinger, winStinger, loseStinger;
  std::vector<engine::SharedClip> buttonSFX;
  engine::SharedClip playButtonSFX, buttonCloseSFX, countdownSFX, goSFX;
  std::vector<engine::SharedClip> bumpSFX;
  engine::SharedClip mushroomBumpSFX, critSFX, dieSFX, growSFX, coinSpawnSFX, coinEndSFX;
  engine::SharedClip uiPopSFX, notiSFX, rankUpSFX, rateSFX, skinScrollSFX, buyCatSFX;
  engine::SharedClip dailyCollectSFX, dailyShakeSFX, dailyTopOpenSFX, doubleRewardSFX;
  engine::SharedClip botBumpSFX, botCritSFX, splashSFX, explodeSFX;

  // ---- music and settings ----
  // The volumes the saved record holds; none without a record or with a damaged one, when the
  // default volumes apply. Also read before the manager exists (the splash's sound).
  struct SavedVolumes {
    float sound;
    float music;
  };
  static std::optional<SavedVolumes> LoadSavedVolumes();
  void Initialize();
  void LoadData();
  void SaveData();
  void UpdateToggleUI();
  void ToggleSound();
  void ToggleMusic();
  bool GetSoundToggle() const;
  bool GetMusicToggle() const;
  float GetMusicMaxVol() const { return bgmMaxVol; }
  float GetSFXMaxVol() const { return sfxMaxVol; }
  void ToggleAudioUI(bool _state);
  engine::Sequence CloseAudioUICorou();
  void PlayGameBGM();
  void PlayMapBGM(int mapIndex);
  void NoBGM();
  // Starts a fade to `newBGM` and returns at once; `time` is the seconds one unit of volume
  // takes, out and in alike.
  void ChangeBgmWithFade(engine::SharedClip newBGM, float time);
  engine::Sequence FadeBgm(engine::SharedClip newBGM, float time);
  void StopLoopSFXPlayer();

  // ---- the sound catalogue: each plays its clip once over what the player plays ----
  void PlayCamIntroStinger();
  void PlayWinStinger();
  void PlayLoseStinger();
  void PlayButtonSFX();
  void PlaySelectedButtonSFX(int index);
  void PlayPlayButtonSFX();
  void PlayButtonCloseSFX();
  void PlayCountdownSFX();
  void PlayGoSFX();
  void PlayBumpSFX();
  void PlayMushroomBumpSFX();
  void PlayCritSFX();
  void PlayDieSFX();
  void PlayGrowSFX();
  void PlayCoinSpawnSFX();
  void PlayCoinEndSFX();
  void PlayUIPopSFX();
  void PlayNotiSFX();
  void PlayRankUpSFX();
  void PlayRateSFX();
  void PlaySkinScrollSFX();
  void PlayBuyCatSFX();
  void PlayDailyCollectSFX();
  void PlayDailyShakeSFX();
  void PlayDailyTopOpenSFX();
  void PlayDoubleRewardSFX();
  void PlayBotBumpSFX();
  void PlayBotCritSFX();
  void PlaySplashSFX();
  void PlayExplodeSFX();

  // The volume a per-object player (a cat's, an animated object's) takes: the sound switch's.
  float ObjectPlayerVolume() const;
  // The start-up advert's callback: the banner once the interstitial is gone or failed.
  static void BannerAfterInterstitial(AdState _state);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  static void OneShot(engine::AudioSource* player, const engine::SharedClip& clip);
  static void OneShotRandom(engine::AudioSource* player,
                            const std::vector<engine::SharedClip>& clips);
};

// The operations a control or a script may call; `Table` is the automation driver's table.
template <class Table>
void AddAudioManagerOperations(Table& t) {
  using AM = AudioManager;
  t.Add("Initialize", &AM::Initialize);
  t.Add("LoadData", &AM::LoadData);
  t.Add("SaveData", &AM::SaveData);
  t.Add("UpdateToggleUI", &AM::UpdateToggleUI);
  t.Add("ToggleSound", &AM::ToggleSound);
  t.Add("ToggleMusic", &AM::ToggleMusic);
  t.Add("GetSoundToggle", &AM::GetSoundToggle);
  t.Add("GetMusicToggle", &AM::GetMusicToggle);
  t.Add("GetMusicMaxVol", &AM::GetMusicMaxVol);
  t.Add("GetSFXMaxVol", &AM::GetSFXMaxVol);
  t.Add("ToggleAudioUI", &AM::ToggleAudioUI);
  t.Add("PlayGameBGM", &AM::PlayGameBGM);
  t.Add("PlayMapBGM", &AM::PlayMapBGM);
  t.Add("NoBGM", &AM::NoBGM);
  t.Add("StopLoopSFXPlayer", &AM::StopLoopSFXPlayer);
  t.Add("PlayButtonSFX", &AM::PlayButtonSFX);
  t.Add("PlaySelectedButtonSFX", &AM::PlaySelectedButtonSFX);
  t.Add("PlayPlayButtonSFX", &AM::PlayPlayButtonSFX);
  t.Add("PlayButtonCloseSFX", &AM::PlayButtonCloseSFX);
}
