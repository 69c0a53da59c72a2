#include "content/remembered_pictures.h"

#include <map>
#include <mutex>

namespace content {

engine::SharedImage RememberedPicture(const std::string& key,
                                      const std::function<engine::ImageData()>& make) {
  // Tests build scenes on several threads at once.
  static std::mutex guard;
  static std::map<std::string, engine::SharedImage, std::less<>> made;
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (auto found = made.find(key); found != made.end()) return found->second;
  }
  // Made outside the lock: a picture can take a while, and two threads that race here make
  // the same picture, of which the first kept is the one shared.
  auto picture = std::make_shared<const engine::ImageData>(make());
  const std::lock_guard<std::mutex> lock(guard);
  return made.emplace(key, std::move(picture)).first->second;
}

}  // namespace content
