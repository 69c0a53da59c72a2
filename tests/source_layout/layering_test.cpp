// The layers point down only: the front ends use the content, the content uses the game, the
// game uses our engine, and only the engine (and the front ends) touch the libraries under it.
// The compiler would let a game file include <sqlite3.h> or <SDL2/SDL.h>; this test does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/table_cases.h"

namespace {

namespace fs = std::filesystem;

// A new game folder has to be added here. Otherwise LayerOf files its sources under kOther, which
// has no rules, and IsGameHeader lets the engine include its headers.
constexpr std::array<std::string_view, 9> kGameFolders{
    "core", "cat", "profile", "collection", "missions", "notifications", "audio", "sdk",
    "behaviours"};

// substr stops at the end of the text, so a text shorter than the prefix compares unequal rather
// than reading past its end.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The header names of the libraries behind our engine: SDL2 (and SDL2_ttf), OpenGL and its
// loaders, SQLite, Bullet, Recast/Detour, D-Bus, and the Java bridge.
bool IsEngineLibraryHeader(std::string_view header) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole header counts
  // as the file name: "SDL.h" stays as it is, "SDL2/SDL_events.h" becomes "SDL_events.h".
  const std::string_view file = header.substr(header.find_last_of('/') + 1);
  // Folders are compared with the full path and catch headers whose file name gives nothing away,
  // such as "GL/glew.h" or "LinearMath/btVector3.h".
  for (std::string_view folder : {"SDL2/", "GL/", "GLES2/", "GLES3/", "EGL/", "epoxy/", "bullet/",
                                  "BulletCollision/", "BulletDynamics/", "LinearMath/",
                                  "recastnavigation/", "sqlite3", "dbus/"})
    if (StartsWith(header, folder)) return true;
  // These are compared with the file name alone, so they match in any folder. The "jni" prefix
  // also covers our own "platform/sdk/jni_native_sdk.h", which keeps the game and content layers
  // away from it.
  for (std::string_view prefix : {"SDL", "Recast", "Detour", "btBullet", "sqlite3", "jni"})
    if (StartsWith(file, prefix)) return true;
  return false;
}

// The slash makes the folder name match as a whole. "core/game_manager.h" is a game header;
// "platform/core/scene.h" is not, because only the start of the path counts.
bool IsGameHeader(std::string_view header) {
  for (std::string_view folder : kGameFolders)
    if (StartsWith(header, std::string(folder) + "/")) return true;
  return StartsWith(header, "content/") || StartsWith(header, "app/");
}

enum class Layer { kPlatform, kGame, kContent, kApp, kOther };

Layer LayerOf(const fs::path& relative) {
  // The first path component decides the layer, so the path must be relative to the source root
  // and not empty. A file lying directly in the root yields its own name and ends up as kOther.
  const std::string top = relative.begin()->string();
  if (top == "platform") return Layer::kPlatform;
  if (top == "content") return Layer::kContent;
  if (top == "app") return Layer::kApp;
  if (std::find(kGameFolders.begin(), kGameFolders.end(), top) != kGameFolders.end())
    return Layer::kGame;
  return Layer::kOther;
}

// Why a file of `layer` may not include `header`, or nothing when it may.
std::optional<std::string> Breach(Layer layer, std::string_view header) {
  switch (layer) {
    case Layer::kPlatform:
      // IsGameHeader includes content/ and app/, so this one check covers every layer above the
      // engine.
      if (IsGameHeader(header)) return "our engine includes a game header";
      break;
    case Layer::kGame:
      if (IsEngineLibraryHeader(header)) return "the game includes a library behind our engine";
      // Other game folders and platform/ are not mentioned and therefore allowed; only the layers
      // above are refused.
      if (StartsWith(header, "content/") || StartsWith(header, "app/"))
        return "the game includes a layer above it";
      break;
    case Layer::kContent:
      if (IsEngineLibraryHeader(header)) return "the content includes a library behind our engine";
      if (StartsWith(header, "app/")) return "the content includes a front end";
      break;
    case Layer::kApp:
    // Front ends may include anything, and files outside the known folders are not checked.
    case Layer::kOther:
      break;
  }
  return std::nullopt;
}

std::vector<std::string> IncludesOf(const fs::path& file) {
  // Accepts blanks around the # and both quotes and angle brackets. A line starting with // does
  // not match, but an include inside an inactive #if block still counts, since nothing is
  // preprocessed.
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<std::string> headers;
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  // match points into line, so the name is copied out before the next getline overwrites it. A
  // file that cannot be opened yields an empty list.
  while (std::getline(in, line))
    if (std::regex_search(line, match, kInclude)) headers.push_back(match[1]);
  return headers;
}

bool IsSource(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl";
}

// ---- the rule itself ----

struct RuleCase {
  const char* name;
  Layer layer;
  const char* header;
  bool allowed;
};

using testsupport::PrintTo;
class LayeringRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LayeringRule, TellsAnAllowedIncludeFromABreach) {
  const RuleCase& c = GetParam();
  // Only whether there is a breach is compared; the wording of the reason is free to change.
  EXPECT_EQ(!Breach(c.layer, c.header).has_value(), c.allowed) << c.header;
}

// The allowed rows matter as much as the refused ones: without them a rule that refused everything
// would pass. Libraries appear both by folder and by bare file name because separate loops in
// IsEngineLibraryHeader catch them.
INSTANTIATE_TEST_SUITE_P(
    Includes, LayeringRule,
    ::testing::Values(
        RuleCase{"GameSeesTheEngine", Layer::kGame, "platform/core/scene.h", true},
        RuleCase{"GameSeesOtherGameFolders", Layer::kGame, "cat/bonkling.h", true},
        RuleCase{"GameSeesTheStandardLibrary", Layer::kGame, "vector", true},
        RuleCase{"GameSeesGlm", Layer::kGame, "glm/vec3.hpp", true},
        RuleCase{"GameNoSqlite", Layer::kGame, "sqlite3.h", false},
        RuleCase{"GameNoSdl", Layer::kGame, "SDL.h", false},
        RuleCase{"GameNoSdlByFolder", Layer::kGame, "SDL2/SDL_events.h", false},
        RuleCase{"GameNoSdlTtf", Layer::kGame, "SDL_ttf.h", false},
        RuleCase{"GameNoGlew", Layer::kGame, "GL/glew.h", false},
        RuleCase{"GameNoEpoxy", Layer::kGame, "epoxy/gl.h", false},
        RuleCase{"GameNoBullet", Layer::kGame, "btBulletDynamicsCommon.h", false},
        RuleCase{"GameNoBulletByFolder", Layer::kGame, "BulletCollision/btCollisionWorld.h", false},
        RuleCase{"GameNoBulletMath", Layer::kGame, "LinearMath/btVector3.h", false},
        RuleCase{"GameNoRecast", Layer::kGame, "Recast.h", false},
        RuleCase{"GameNoDetour", Layer::kGame, "DetourCrowd.h", false},
        RuleCase{"GameNoDetourByFolder", Layer::kGame, "recastnavigation/DetourNavMesh.h", false},
        RuleCase{"GameNoJni", Layer::kGame, "jni.h", false},
        RuleCase{"GameNoContent", Layer::kGame, "content/main_scene.h", false},
        RuleCase{"GameNoFrontEnd", Layer::kGame, "app/game_session.h", false},
        RuleCase{"ContentSeesTheGame", Layer::kContent, "core/game_manager.h", true},
        RuleCase{"ContentSeesJson", Layer::kContent, "nlohmann/json.hpp", true},
        RuleCase{"ContentNoGl", Layer::kContent, "GL/gl.h", false},
        RuleCase{"ContentNoBullet", Layer::kContent, "btBulletCollisionCommon.h", false},
        RuleCase{"ContentNoFrontEnd", Layer::kContent, "app/frame_builder.h", false},
        RuleCase{"EngineSeesItsLibraries", Layer::kPlatform, "btBulletDynamicsCommon.h", true},
        RuleCase{"EngineSeesSqlite", Layer::kPlatform, "sqlite3.h", true},
        RuleCase{"EngineSeesItself", Layer::kPlatform, "platform/notifications/notification_service.h",
                 true},
        RuleCase{"EngineNoGameManager", Layer::kPlatform, "core/game_manager.h", false},
        RuleCase{"EngineNoGameNotifications", Layer::kPlatform, "notifications/push.h", false},
        RuleCase{"EngineNoProfile", Layer::kPlatform, "profile/player_record.h", false},
        RuleCase{"EngineNoContent", Layer::kPlatform, "content/content_data.h", false},
        RuleCase{"EngineNoFrontEnd", Layer::kPlatform, "app/desktop/window.h", false},
        RuleCase{"FrontEndSeesEverything", Layer::kApp, "SDL.h", true}),
    testsupport::CaseName());

// ---- the source tree ----

TEST(SourceTree, EveryIncludeKeepsToItsLayer) {
  const fs::path root = RINGPAW_SOURCE_DIR;
  // The directory iterator throws on a missing root, so a wrong path is stopped here with the path
  // in the message.
  ASSERT_TRUE(fs::is_directory(root / "platform")) << root;
  // Breaches are collected rather than failing at the first, so one run names them all.
  std::vector<std::string> breaches;
  std::size_t filesRead = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
    const fs::path relative = fs::relative(entry.path(), root);
    const Layer layer = LayerOf(relative);
    ++filesRead;
    for (const std::string& header : IncludesOf(entry.path()))
      if (std::optional<std::string> why = Breach(layer, header))
        breaches.push_back(relative.string() + " includes " + header + ": " + *why);
  }
  // Guards against an empty success: a tree with hardly any sources would have no breaches either.
  EXPECT_GT(filesRead, 100u) << "the tree was read";
  EXPECT_TRUE(breaches.empty()) << ::testing::PrintToString(breaches);
}

}  // namespace
