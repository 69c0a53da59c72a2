#pragma once
// The pictures drawn here depend on nothing but their arguments, and a scene built again (the
// simulator builds one for every match) asks for the same ones each time: each is painted once
// per process and handed out as a copy after that.
#include <map>
#include <mutex>
#include <utility>

#include "content/procedural/canvas.h"
#include "platform/render/image_data.h"

namespace content::procedural {

// `draw` paints the picture that `key` names; each call site (each lambda type) keeps its own
// pictures, those drawn apart from those left undrawn (canvas.h).
template <typename Key, typename Draw>
engine::ImageData DrawnOnce(const Key& key, Draw&& draw) {
  static std::mutex guard;
  static std::map<std::pair<bool, Key>, engine::ImageData> drawn;
  const std::pair<bool, Key> kept(UndrawnPictures::active(), key);
  {
    const std::lock_guard lock(guard);
    if (const auto found = drawn.find(kept); found != drawn.end()) return found->second;
  }
  engine::ImageData picture = draw();
  const std::lock_guard lock(guard);
  return drawn.emplace(kept, std::move(picture)).first->second;
}

}  // namespace content::procedural
