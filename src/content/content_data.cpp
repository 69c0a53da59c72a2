#include "content/content_data.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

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

// Deeper than any content needs (the shipped file nests 6 levels); refused before anything is
// built from the file, since building and copying values recurse once per level.
constexpr std::size_t kDeepestNesting = 32;

// Walks the text without building it and finds the first object or list nested deeper than
// kDeepestNesting, with its path in the loader's form ("cats[0].fields.x[2]").
class NestingCheck final : public nlohmann::json_sax<json> {
 public:
  // The path of the first container too deep; nullopt when none is, and when the text does not
  // parse (the parser proper says why: a syntax error is the better message).
  static std::optional<std::string> FindTooDeep(std::string_view text) {
    NestingCheck check;
    if (!json::sax_parse(text.begin(), text.end(), &check)) return std::nullopt;
    return check.tooDeep_;
  }

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& name) override {
    if (beyond_ == 0) open_.back().key = name;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Level {
    bool list;
    std::size_t index = 0;  // of the next entry, in a list
    std::string key;        // of the entry being read, in an object
    std::string path;
  };

  std::string ChildPath() const {
    if (open_.empty()) return {};
    const Level& parent = open_.back();
    return parent.list ? loader::At(parent.path, parent.index)
                       : loader::Join(parent.path, parent.key);
  }
  bool Value() {
    if (beyond_ == 0 && !open_.empty() && open_.back().list) ++open_.back().index;
    return true;
  }
  // Past the limit only the depth is counted, so the rest of the text is still checked.
  bool Open(bool list) {
    if (beyond_ > 0 || open_.size() >= kDeepestNesting) {
      if (!tooDeep_) tooDeep_ = ChildPath();
      ++beyond_;
      return true;
    }
    open_.push_back(Level{list, 0, {}, ChildPath()});
    return true;
  }
  bool Close() {
    if (beyond_ > 0) {
      --beyond_;
      return true;
    }
    open_.pop_back();
    return Value();
  }

  std::vector<Level> open_;
  std::size_t beyond_ = 0;  // containers open below the deepest level kept
  std::optional<std::string> tooDeep_;
};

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
             "items", "missions", "reminders"});
  ContentData data;
  data.source = std::string(sourceName);
  // Tuning first (the other sections are counted against maxEnemyCount), ranks before cats
  // (a cat unlocked by rank must name a rank that exists).
  loader::ReadTuning(r, root, data);
  loader::ReadAddresses(r, root, data);
  loader::ReadReminders(r, root, data);
  loader::ReadMatchLists(r, root, data);
  loader::ReadRanksAndRewards(r, root, data);
  loader::ReadCats(r, root, data);
  loader::ReadMaps(r, root, data);
  loader::ReadAudio(r, root, data);  // after the maps: one music track each
  loader::ReadItems(r, root, data);
  loader::ReadMissions(r, root, data);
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
    if (const std::optional<std::string> tooDeep = NestingCheck::FindTooDeep(text)) {
      return Refuse(error, name + ": " + (tooDeep->empty() ? "" : *tooDeep + ": ") +
                               "nested deeper than " + std::to_string(kDeepestNesting) +
                               " levels; no content needs that many");
    }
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
