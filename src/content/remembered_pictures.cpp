#include "content/remembered_pictures.h"

#include <map>
#include <mutex>

#include "content/procedural/canvas.h"

namespace content {

namespace {

struct Remembered {
  std::mutex guard;  // tests build scenes on several threads at once
  std::map<std::string, engine::SharedImage, std::less<>> made;
};

Remembered& Pictures() {
  static Remembered pictures;
  return pictures;
}

}  // namespace

engine::SharedImage RememberedPicture(const std::string& key,
                                      const std::function<engine::ImageData()>& make) {
  auto& [guard, made] = Pictures();
  // Pictures left undrawn (procedural/canvas.h) are kept apart from the drawn ones.
  const std::string kept = procedural::UndrawnPictures::active() ? "undrawn|" + key : key;
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (auto found = made.find(kept); found != made.end()) return found->second;
  }
  // Made outside the lock: a picture can take a while, and two threads that race here make
  // the same picture, of which the first kept is the one shared.
  auto picture = std::make_shared<const engine::ImageData>(make());
  const std::lock_guard<std::mutex> lock(guard);
  return made.emplace(kept, std::move(picture)).first->second;
}

void ForgetRememberedPictures() {
  auto& [guard, made] = Pictures();
  const std::lock_guard<std::mutex> lock(guard);
  made.clear();
}

}  // namespace content
