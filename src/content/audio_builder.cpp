/*
 * Builds the sound side of the scene: one manager object with its players as children, its clips
 * filled in from the content by field name, and a settings panel whose switches call back into the
 * manager. Names from the content are turned into members of the manager by two lookups, and a
 * name that matches nothing is logged and skipped, so the build carries on. Button sounds are a
 * separate last step, which walks the buttons that exist at that moment and picks a sound by
 * object name, so it has to run after the screens are built.
 */
#include "content/audio_builder.h"

#include <memory>

#include "audio/audio_manager.h"
#include "content/procedural/sound_library.h"
#include "content/procedural/sprites.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"
#include "platform/services/log.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"
#include "sdk/sdk_ui_manager.h"

namespace content {

namespace {

using ui::Anchors;
using ui::kCream;
using ui::kInk;
using ui::kTeal;
// The shared muted grey under a short local name, used for the switch track, the version line and
// the publisher's buttons.
constexpr engine::Color kGrey = ui::kMutedGrey;

}  // namespace

// Searches a table of names and member pointers, then applies the match to the manager passed in.
// The result points into that manager, so writing through it sets the field, and it must not
// outlive the manager. Names must match exactly, including case.
engine::SharedClip* ClipField(AudioManager& a, std::string_view field) {
  struct Entry {
    const char* name;
    engine::SharedClip AudioManager::*member;
  };
  // Built once and tied to no particular manager, since it holds member pointers rather than
  // addresses. A new single clip needs a row here before content can name it.
  static const Entry entries[] = {
      {"gameBGM", &AudioManager::gameBGM},
      {"camIntroStinger", &AudioManager::camIntroStinger},
      {"winStinger", &AudioManager::winStinger},
      {"loseStinger", &AudioManager::loseStinger},
      {"playButtonSFX", &AudioManager::playButtonSFX},
      {"buttonCloseSFX", &AudioManager::buttonCloseSFX},
      {"countdownSFX", &AudioManager::countdownSFX},
      {"goSFX", &AudioManager::goSFX},
      {"mushroomBumpSFX", &AudioManager::mushroomBumpSFX},
      {"critSFX", &AudioManager::critSFX},
      {"dieSFX", &AudioManager::dieSFX},
      {"growSFX", &AudioManager::growSFX},
      {"coinSpawnSFX", &AudioManager::coinSpawnSFX},
      {"coinEndSFX", &AudioManager::coinEndSFX},
      {"uiPopSFX", &AudioManager::uiPopSFX},
      {"notiSFX", &AudioManager::notiSFX},
      {"rankUpSFX", &AudioManager::rankUpSFX},
      {"rateSFX", &AudioManager::rateSFX},
      {"skinScrollSFX", &AudioManager::skinScrollSFX},
      {"buyCatSFX", &AudioManager::buyCatSFX},
      {"dailyCollectSFX", &AudioManager::dailyCollectSFX},
      {"dailyShakeSFX", &AudioManager::dailyShakeSFX},
      {"dailyTopOpenSFX", &AudioManager::dailyTopOpenSFX},
      {"doubleRewardSFX", &AudioManager::doubleRewardSFX},
      {"botBumpSFX", &AudioManager::botBumpSFX},
      {"botCritSFX", &AudioManager::botCritSFX},
      {"splashSFX", &AudioManager::splashSFX},
      {"explodeSFX", &AudioManager::explodeSFX},
  };
  for (const Entry& e : entries)
    if (field == e.name) return &(a.*(e.member));
  return nullptr;
}

// Kept apart from the single clips because the result is a different type: the manager's own
// vector, to be appended to in place.
std::vector<engine::SharedClip>* ClipListField(AudioManager& a, std::string_view field) {
  if (field == "buttonSFX") return &a.buttonSFX;
  if (field == "bumpSFX") return &a.bumpSFX;
  if (field == "mapBGM") return &a.mapBGM;
  return nullptr;
}

namespace {

// Single clips are assigned and lists are appended to, so a second run on the same manager would
// replace the former but double the latter.
void LoadClips(AudioManager& a, const AudioContent& audio, bool render) {
  for (const auto& [field, name] : audio.clips) {
    if (engine::SharedClip* slot = ClipField(a, field))
      *slot = procedural::MakeSound(name, render);
    else
      engine::Log::Error("The audio manager has no clip called " + field);
  }
  for (const auto& [field, names] : audio.clipLists) {
    std::vector<engine::SharedClip>* list = ClipListField(a, field);
    if (!list) {
      engine::Log::Error("The audio manager has no clip list called " + field);
      // Skips the whole list, as there is no vector for the loop below to fill.
      continue;
    }
    for (const std::string& name : names) list->push_back(procedural::MakeSound(name, render));
  }
}

// Gives each player a child object of its own, so the manager can hold four separate sources with
// their own loop setting. The scene owns the source; the reference is only for wiring.
engine::AudioSource& Player(engine::Scene& scene, engine::GameObject& parent, const char* name,
                            bool loop) {
  auto& source = scene.CreateGameObject(name, &parent.transform()).AddComponent<engine::AudioSource>();
  source.loop = loop;
  return source;
}

// A labelled on/off switch: a pill whose knob shows while it is on.
engine::Toggle& Switch(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                       const std::string& label, float y) {
  // The row hangs from the middle of the parent's top edge, so y is negative going down: -180 for
  // sound and -290 for music puts the rows 110 apart, which leaves 20 between rows 90 high.
  engine::GameObject& row =
      ui::MakeElement(scene, parent, name, Anchors::At({0.5f, 1.f}, {0.f, y}, {460.f, 90.f}));
  // The label stretches over the left 60% of the row, 276 of its 460 units, and leaves the rest to
  // the switch.
  ui::MakeText(scene, row, "Label", {{0.f, 0.f}, {0.6f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}},
               label, 40, kInk, engine::TextAnchor::kMiddleLeft);
  engine::Image& track = ui::MakeImage(scene, row, "Switch",
                                       Anchors::At({1.f, 0.5f}, {-80.f, 0.f}, {150.f, 72.f}), kGrey,
                                       ui::PanelSprite());
  engine::Image& on = ui::MakeImage(scene, track.gameObject(), "On", Anchors::Fill(), kTeal,
                                    ui::PanelSprite());
  // The pill covers the whole track, so it lets the pointer through to the track, which carries
  // the toggle. Its text does the same.
  on.raycastTarget = false;
  ui::MakeText(scene, on.gameObject(), "Text", Anchors::Fill(), "ON", 30, kCream).raycastTarget =
      false;
  auto& toggle = track.gameObject().AddComponent<engine::Toggle>();
  toggle.targetGraphic = &track;
  toggle.graphic = &on;
  // Starts on without raising onValueChanged, so setting the initial state can never run a
  // handler.
  toggle.SetIsOnWithoutNotify(true);
  return toggle;
}

// Fills in the manager's references to the panel, its animator, the two switches and the version
// text. With no menu canvas the panel is still built in full, and only the gear button is left
// out.
void BuildSettingsPanel(engine::Scene& scene, AudioManager& a, engine::GameObject* menuCanvas) {
  engine::GameObject& panel = ui::MakeCanvas(scene, "SettingsPanel", 55);
  ui::MakeImage(scene, panel, "Dim", Anchors::Fill(), engine::Color{0.f, 0.f, 0.f, 0.55f});
  engine::Image& box = ui::MakeImage(scene, panel, "Dialog",
                                     Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {580.f, 700.f}), kCream,
                                     ui::PanelSprite());
  engine::GameObject& dialog = box.gameObject();
  a.audioSettingAnim = &dialog.AddComponent<engine::Animator>();
  a.audioSettingsAnimName = {"Open", "Close"};
  ui::MakeText(scene, dialog, "Title", Anchors::At({0.5f, 1.f}, {0.f, -70.f}, {500.f, 80.f}),
               "SETTINGS 设置", 50, kInk);
  a.soundToggle = &Switch(scene, dialog, "Sound", "Sound 音效", -180.f);
  a.musicToggle = &Switch(scene, dialog, "Music", "Music 音乐", -290.f);
  a.versionText = &ui::MakeText(scene, dialog, "Version",
                                Anchors::At({0.5f, 0.f}, {0.f, 40.f}, {500.f, 40.f}), "v", 26, kGrey);

  // The publisher's lines: customer service and more games on the OPPO channel only.
  engine::Text& kefu = ui::MakeText(scene, dialog, "CustomerService",
                                    Anchors::At({0.5f, 0.f}, {0.f, 230.f}, {520.f, 40.f}), "", 24,
                                    kInk);
  // This button and the next are 220 wide and centred 120 either side of the middle, which leaves
  // a gap of 20 between them.
  engine::Button& privacy = ui::MakeButton(scene, dialog, "PrivacyButton",
                                           Anchors::At({0.5f, 0.f}, {-120.f, 160.f}, {220.f, 70.f}),
                                           "Privacy 隐私", kGrey, 26);
  engine::Button& more = ui::MakeButton(scene, dialog, "MoreGamesButton",
                                        Anchors::At({0.5f, 0.f}, {120.f, 160.f}, {220.f, 70.f}),
                                        "More games 更多", kGrey, 26);
  auto& publisher = dialog.AddComponent<SdkUIManager>();
  publisher.kefuTxt = &kefu;
  publisher.privacyBtn = &privacy.gameObject();
  publisher.moreGame = &more.gameObject();

  engine::Button& close = ui::MakeButton(scene, dialog, "CloseButton",
                                         Anchors::At({1.f, 1.f}, {-50.f, -50.f}, {80.f, 80.f}), "X",
                                         kInk, 40);
  close.onClick.AddPersistentListener<AudioManager>(
      a, "AudioManager.ToggleAudioUI(false)", [](AudioManager& m) { m.ToggleAudioUI(false); });
  // The new value is dropped and the manager's toggle method is called without it. Changing a
  // switch from code in a way that raises onValueChanged would therefore call that method as well,
  // just as a tap does.
  a.soundToggle->onValueChanged.AddPersistentListener<AudioManager>(
      a, "AudioManager.ToggleSound", [](AudioManager& m, bool) { m.ToggleSound(); });
  a.musicToggle->onValueChanged.AddPersistentListener<AudioManager>(
      a, "AudioManager.ToggleMusic", [](AudioManager& m, bool) { m.ToggleMusic(); });
  // Hidden only once everything is wired; the manager keeps the panel's object, so it can still be
  // reached while inactive.
  panel.SetActive(false);
  a.audioSettingsUI = &panel;

  // Only the gear button is left to build, so returning here leaves no reference of the manager
  // unset.
  if (!menuCanvas) return;
  engine::Button& gear = ui::MakeButton(scene, *menuCanvas, "SettingsButton",
                                        Anchors::At({1.f, 1.f}, {-80.f, -150.f}, {96.f, 96.f}), "",
                                        kInk);
  // The icon is laid over the button and ignores the pointer, so a tap on the picture reaches the
  // button beneath.
  ui::MakeImage(scene, gear.gameObject(), "Gear", Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f}),
                kCream,
                std::make_shared<const engine::ImageData>(
                    procedural::Icon(procedural::IconKind::kGear, 96)))
      .raycastTarget = false;
  gear.onClick.AddPersistentListener<AudioManager>(
      a, "AudioManager.ToggleAudioUI(true)", [](AudioManager& m) { m.ToggleAudioUI(true); });
}

}  // namespace

// The manager component is created first because every later step writes into it. The returned
// reference belongs to the scene.
AudioManager& BuildAudioManager(engine::Scene& scene, const AudioContent& audio,
                                const AudioBuildOptions& options) {
  engine::GameObject& object = scene.CreateGameObject("AudioManager");
  auto& manager = object.AddComponent<AudioManager>();
  manager.bgmMaxVol = audio.bgmMaxVol;
  manager.sfxMaxVol = audio.sfxMaxVol;
  manager.audioListener = &object.AddComponent<engine::AudioListener>();
  // Music and looping effects repeat until stopped, while stingers and ordinary effects play
  // through once.
  manager.bgmPlayer = &Player(scene, object, "BGM", /*loop=*/true);
  manager.stingerPlayer = &Player(scene, object, "Stinger", false);
  manager.sfxPlayer = &Player(scene, object, "SFX", false);
  manager.loopSFXPlayer = &Player(scene, object, "LoopSFX", true);
  LoadClips(manager, audio, options.withSounds);
  BuildSettingsPanel(scene, manager, options.menuCanvas);
  return manager;
}

// Adds a listener on every call, so it should run once per scene: a second run would make each
// button play its sound twice. Buttons created afterwards stay silent.
void WireButtonSounds(engine::Scene& scene, AudioManager& audio) {
  enum class Sound { kNone, kPlay, kClose, kButton };
  // The choice rests on the object's exact name, so renaming a button can change its sound. In the
  // settings panel, "CloseButton" gets the closing sound, while "PrivacyButton" matches no special
  // name and falls through to the ordinary one.
  const auto soundOf = [](const std::string& name) {
    if (name == "StartButton") return Sound::kPlay;
    // Buying a cat with coins sounds the purchase, or the refusal when coins are short.
    if (name == "CoinButton") return Sound::kNone;
    for (const char* closing : {"CloseButton", "BackButton", "NoButton", "NoThanksButton"})
      if (name == closing) return Sound::kClose;
    return Sound::kButton;
  };
  for (engine::GameObject* root : scene.rootObjects()) {
    // Passing true includes inactive objects. The settings panel is switched off when it is built,
    // and without this its buttons would be missed.
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
      switch (soundOf(button->gameObject().name)) {
        case Sound::kNone:
          break;
        case Sound::kPlay:
          button->onClick.AddPersistentListener(audio, "AudioManager.PlayPlayButtonSFX",
                                                &AudioManager::PlayPlayButtonSFX);
          break;
        case Sound::kClose:
          button->onClick.AddPersistentListener(audio, "AudioManager.PlayButtonCloseSFX",
                                                &AudioManager::PlayButtonCloseSFX);
          break;
        case Sound::kButton:
          button->onClick.AddPersistentListener(audio, "AudioManager.PlayButtonSFX",
                                                &AudioManager::PlayButtonSFX);
          break;
      }
    }
  }
}

}  // namespace content
