#pragma once
// Pictures made from their parameters alone never change once made: each is made once per
// process and shared by every scene built after the first (the simulator builds one scene per
// match, the desktop game one per start-up).
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/render/image_data.h"

namespace content {

// `key` names the maker and every parameter the picture depends on (see PictureKey).
engine::SharedImage RememberedPicture(const std::string& key,
                                      const std::function<engine::ImageData()>& make);

// The next scene makes every picture anew (scenes built before keep theirs; tests compare).
void ForgetRememberedPictures();

// A key of the maker's name and its parameters: texts as they are, numbers exactly (floats by
// their bits, so two colours a hair apart are two pictures).
template <class... Parts>
std::string PictureKey(std::string_view maker, const Parts&... parts) {
  std::string key(maker);
  const auto add = [&key](const auto& part) {
    using Part = std::decay_t<decltype(part)>;
    key += '|';
    if constexpr (std::is_convertible_v<Part, std::string_view>) {
      key += std::string_view(part);
    } else if constexpr (std::is_floating_point_v<Part>) {
      char exact[48];
      std::snprintf(exact, sizeof exact, "%a", static_cast<double>(part));
      key += exact;
    } else if constexpr (std::is_enum_v<Part>) {
      key += std::to_string(static_cast<long long>(part));
    } else {
      key += std::to_string(part);
    }
  };
  (add(parts), ...);
  return key;
}

}  // namespace content
