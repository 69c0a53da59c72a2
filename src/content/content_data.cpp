#include "content/content_data.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "content/content_reader.h"
#include "content/field_json.h"

namespace content {

namespace {

using nlohmann::json;

// Far beyond any real content file; keeps a wrong path (a disk image, /dev/zero) from being
// read into memory.
constexpr std::uintmax_t kLargestContentFile = 16u * 1024u * 1024u;

std::optional<ContentData> Refuse(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where.
std::string ParseMessage(const char* what) {
  std::string message = what;
  if (!message.empty() && message[0] == '[') {
    const auto end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

std::optional<ContentData> ReadRoot(const json& root, std::string_view sourceName,
                                    std::string* error) {
  loader::Reader r;
  r.Object(root, "",
           {"tuning", "addresses", "cats", "maps", "mapSequence", "rankDb", "matchRewardRank",
            "resultRankingNameString", "enemyNames", "catColor", "enemyFlag", "audio",
             "items"});
  ContentData data;
  data.source = std::string(sourceName);
  // Tuning first (the other sections are counted against maxEnemyCount), ranks before cats
  // (a cat unlocked by rank must name a rank that exists).
  loader::ReadTuning(r, root, data);
  loader::ReadAddresses(r, root, data);
  loader::ReadMatchLists(r, root, data);
  loader::ReadRanksAndRewards(r, root, data);
  loader::ReadCats(r, root, data);
  loader::ReadMaps(r, root, data);
  loader::ReadAudio(r, root, data);  // after the maps: one music track each
  loader::ReadItems(r, root, data);
  if (!r.ok()) {
    std::string message(sourceName);
    if (!r.path().empty()) message += ": " + r.path();
    return Refuse(error, message + ": " + r.reason());
  }
  return data;
}

}  // namespace

bool ApplyCatFields(Bonkling& cat, const CatContent& content, std::string* error) {
  if (!content.fields) return true;  // a spec built in code, without file values
  return ApplyFields(cat, *content.fields, error);
}

std::optional<ContentData> LoadContentFromString(std::string_view text, std::string_view sourceName,
                                                 std::string* error) {
  const std::string name(sourceName);
  try {
    json root;
    try {
      root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
      return Refuse(error, name + ": not valid JSON: " + ParseMessage(e.what()));
    }
    return ReadRoot(root, sourceName, error);
  } catch (const std::exception& e) {
    // Nothing above throws on bad input; this only keeps a failure (memory) from escaping.
    return Refuse(error, name + ": could not be read: " + e.what());
  } catch (...) {
    return Refuse(error, name + ": could not be read");
  }
}

namespace {

// The file's text, or a refusal saying why it cannot be had.
std::optional<ContentData> ReadFile(const std::filesystem::path& file, std::string* error) {
  const std::string name = file.string();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found)
    return Refuse(error, name + ": no such file");
  if (ec) return Refuse(error, name + ": cannot be examined: " + ec.message());
  if (std::filesystem::is_directory(status))
    return Refuse(error, name + ": is a directory, not a content file");
  if (std::filesystem::is_regular_file(status)) {
    const auto bytes = std::filesystem::file_size(file, ec);
    if (!ec && bytes > kLargestContentFile)
      return Refuse(error,
                    name + ": too large for a content file (" + std::to_string(bytes) + " bytes)");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return Refuse(error, name + ": cannot be opened: " + std::strerror(errno));
  std::string text;
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLargestContentFile)
      return Refuse(error, name + ": too large for a content file");
  }
  if (in.bad()) return Refuse(error, name + ": read failed: " + std::strerror(errno));
  return LoadContentFromString(text, name, error);
}

}  // namespace

std::optional<ContentData> LoadContent(const std::filesystem::path& file, std::string* error) {
  try {
    return ReadFile(file, error);
  } catch (const std::exception& e) {
    return Refuse(error, file.string() + ": could not be read: " + e.what());
  } catch (...) {
    return Refuse(error, file.string() + ": could not be read");
  }
}

}  // namespace content
