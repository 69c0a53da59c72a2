#pragma once
// The pictures drawn here depend on nothing but their arguments, and a scene built again (the
// simulator builds one for every match) asks for the same ones each time: each is painted once
// per process and handed out as a copy after that.
#include <map>
#include <mutex>
#include <utility>

#include "platform/render/image_data.h"

namespace content::procedural {

// `draw` paints the picture that `key` names; each call site (each lambda type) keeps its own
// pictures.
template <typename Key, typename Draw>
engine::ImageData DrawnOnce(const Key& key, Draw&& draw) {
  static std::mutex guard;
  static std::map<Key, engine::ImageData> drawn;
  {
    const std::lock_guard lock(guard);
    if (const auto found = drawn.find(key); found != drawn.end()) return found->second;
  }
  engine::ImageData picture = draw();
  const std::lock_guard lock(guard);
  return drawn.emplace(key, std::move(picture)).first->second;
}

}  // namespace content::procedural
