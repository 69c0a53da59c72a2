/*
 * Gives the benchmarks a shared session and a ready match. StartMatch opens the session through
 * EnsureSession, first starts without naming a map, then tries the available maps in order, and
 * remembers per cat count which one worked.
 */
#include "bench_support.h"

#include <map>
#include <vector>

#include "app/game_session.h"
#include "core/game_manager.h"

namespace bench {

namespace {
std::string MapPlayed(app::sim::MatchSession& session) {
  const GameManager& manager = session.manager();
  const int index = manager.chosenMapIndex;
  return index >= 0 && index < manager.GetAvailableMapCount()
             ? manager.mapsAvailable[static_cast<std::size_t>(index)].id
             : std::string();
}
}  // namespace

bool EnsureSession() {
  // The static initialiser runs once, so a failed load is remembered too and not retried.
  static const bool opened = [] {
    if (!app::LoadGameContent()) return false;
    app::SessionOptions options;
    options.seed = 7;
    options.inMemoryPrefs = true;
    app::OpenSession(options);
    return true;
  }();
  return opened;
}

bool StartMatch(app::sim::MatchSession& session, int cats, std::string* error, std::string* mapId) {
  if (!EnsureSession()) {
    if (error) *error = "the game content cannot be used";
    return false;
  }
  // Once a map has been found for this many cats, the later matches go straight to it.
  static std::map<int, std::string> roomyMap;
  app::sim::MatchSettings settings;
  settings.bots = cats - 1;
  settings.mapId = roomyMap[cats];
  if (session.Start(settings, error)) {
    if (mapId) *mapId = MapPlayed(session);
    return true;
  }
  // A remembered map that fails ends the call; only a start with no map named goes on to the
  // search.
  if (!settings.mapId.empty()) return false;
  std::vector<std::string> ids;
  for (const MapObject& map : session.manager().mapsAvailable) ids.push_back(map.id);
  for (const std::string& id : ids) {
    settings.mapId = id;
    // No error pointer, so later failures cannot overwrite what the first attempt reported.
    if (session.Start(settings, nullptr)) {
      roomyMap[cats] = id;
      if (mapId) *mapId = id;
      return true;
    }
  }
  return false;
}

}  // namespace bench
