// Every saved record the game reads at start-up, on any bytes: the main scene is built once,
// then each input is split into the records (at NUL bytes) and each manager's LoadData reads
// them as it would from a damaged or hand-edited store. Nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "audio/audio_manager.h"
#include "collection/cat_manager.h"
#include "content/content_data.h"
#include "content/content_location.h"
#include "content/main_scene.h"
#include "core/game_manager.h"
#include "core/saved_record.h"
#include "missions/daily_mission_manager.h"
#include "platform/core/headless_runner.h"
#include "platform/scene_bridge/scene_bridge.h"
#include "platform/services/install_services.h"
#include "platform/services/player_prefs.h"

namespace {

// Built once and kept to the end of the process: destroyed by an exit handler it would outlive
// the engine's own registries.
engine::HeadlessRunner* runner = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::ServiceOptions services;
  services.inMemoryPrefs = true;
  services.seed = 7;
  services.fixedClock = engine::DateTime(2026, 12, 22, 10, 0, 0);
  services.silentLog = true;
  engine::InstallServices(std::move(services));
  std::string error;
  static const auto data = content::LoadContent(content::BuiltInContentPath(), &error);
  if (!data) __builtin_trap();
  runner = new engine::HeadlessRunner();
  engine::InstallSceneBridge(runner->scene());
  content::BuildMainScene(runner->scene(), *data, {.withMeshes = false});
  if (!GameManager::instance || !CatManager::instance || !AudioManager::instance ||
      !DailyMissionManager::instance)
    __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The pieces of the input, in turn, under each key a manager reads.
  const std::string_view keys[] = {GameManager::kKey,
                                   CatManager::kCatsKey,
                                   CatManager::kLastCatKey,
                                   CatManager::kAlertKey,
                                   AudioManager::kAudioKey,
                                   DailyMissionManager::kDailyMissionKey,
                                   DailyMissionManager::kCatUsedKey};
  std::size_t from = 0;
  for (std::string_view key : keys) {
    const std::size_t end = std::min(input.find('\0', from), input.size());
    engine::PlayerPrefs::SetString(key, input.substr(from, end - from));
    from = std::min(end + 1, input.size());
  }
  GameManager::instance->LoadData();
  CatManager::instance->LoadData();
  CatManager::instance->LoadAlertData();
  AudioManager::instance->LoadData();
  DailyMissionManager::instance->LoadData();

  // The record readers themselves, on the whole input.
  saved_record::Entries(input, '|');
  saved_record::Fields(input, ',', 4);
  saved_record::Int(input);
  saved_record::Float(input);
  const saved_record::Positions positions(input, '|', 14);
  for (std::size_t i = 0; i < 15; ++i) positions.Int(i);
  return 0;
}
