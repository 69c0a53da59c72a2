#pragma once
// Turns a readable case name into one GoogleTest accepts as a parameter name.
#include <cctype>
#include <string>

namespace engine::desktop::testing {

inline std::string CaseName(std::string name) {
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

}  // namespace engine::desktop::testing
