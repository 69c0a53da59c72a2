/*
 * Looks up sounds by name and decides when their samples are made and how long they are kept. One
 * table, built on first use, pairs each name with the function that synthesises it, and both the
 * list of names and MakeSound read that table. Building it renders nothing: a maker runs when
 * MakeSound calls it or when a deferred clip needs its samples.
 */
#include "content/procedural/sound_library.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "content/procedural/music.h"
#include "content/procedural/sound_effects.h"
#include "content/procedural/synth.h"

namespace content::procedural {

namespace {

using Maker = std::function<engine::AudioClip()>;

// Has to agree with the names given in Library: a loop named otherwise would be treated as a short
// effect and kept once rendered.
bool IsMusic(std::string_view name) {
  return name == "menu_music" || name.starts_with("map_music_");
}

const std::vector<std::pair<std::string, Maker>>& Library() {
  static const std::vector<std::pair<std::string, Maker>> library = [] {
    // The key is what callers ask for, and MakeSound takes the first match, so names must be
    // unique. A variant repeats its key as the clip's own name; keep the two equal.
    std::vector<std::pair<std::string, Maker>> all = {
        {"bump", Bump},
        {"bump_low", [] { return BumpAt(0.8f, "bump_low"); }},
        {"bump_high", [] { return BumpAt(1.25f, "bump_high"); }},
        {"bot_bump", [] { return BumpAt(0.65f, "bot_bump"); }},
        {"critical_hit", CriticalHit},
        {"splash", Splash},
        {"fall", Fall},
        {"click", Click},
        {"click_high", [] { return ClickAt(2400.0f, "click_high"); }},
        {"coin", Coin},
        {"level_up", LevelUp},
        {"countdown_tick", CountdownTick},
        {"go", Go},
        {"win", Win},
        {"lose", Lose},
        {"camera_intro", CameraIntro},
        {"play_button", PlayButton},
        {"close_button", CloseButton},
        {"mushroom_bump", MushroomBump},
        {"grow", Grow},
        {"coin_jingle", CoinJingle},
        {"pop", Pop},
        {"notice", Notice},
        {"sparkle", Sparkle},
        {"swish", Swish},
        {"cash_register", CashRegister},
        {"rattle", Rattle},
        {"lid_pop", LidPop},
        {"double_reward", DoubleReward},
        {"explosion", Explosion},
        {"menu_music", MenuMusic},
    };
    // The lambda copies `i`, since it runs long after the loop has ended.
    for (int i = 0; i < MapMusicCount(); ++i)
      all.emplace_back("map_music_" + std::to_string(i), [i] { return MapMusic(i); });
    return all;
  }();
  return library;
}

}  // namespace

const std::vector<std::string>& SoundNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, make] : Library()) all.push_back(name);
    return all;
  }();
  return names;
}

// Compares against the names only, so asking costs no synthesis.
bool HasSound(std::string_view name) {
  const auto& names = SoundNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

engine::SharedClip MakeSound(std::string_view name, bool render) {
  // Synthesis takes a while for the music: a clip is made once per run, however often the
  // scene asks for it.
  static std::map<std::string, engine::SharedClip, std::less<>> rendered;
  // Only rendered requests use the cache; with `render` false a new deferred clip is returned each
  // time.
  if (render) {
    if (auto found = rendered.find(name); found != rendered.end()) return found->second;
  }
  for (const auto& [known, make] : Library()) {
    if (known != name) continue;
    // A music loop is megabytes of samples and one plays at a time (two while they cross):
    // it is made when played and let go when it stops, never all of them at start-up.
    if (IsMusic(known)) {
      auto music = engine::AudioClip::Deferred(known, synth::kSampleRate, 1, make,
                                               engine::AudioClip::Keep::kWhilePlayed);
      // Caching a music clip keeps the shared handle, not a rendered loop, because its samples
      // still follow kWhilePlayed.
      return render ? rendered[known] = std::move(music) : music;
    }
    // The maker runs here, on the caller's time, and later requests share the result.
    if (render) return rendered[known] = std::make_shared<const engine::AudioClip>(make());
    return engine::AudioClip::Deferred(known, synth::kSampleRate, 1, make);
  }
  return nullptr;
}

}  // namespace content::procedural
