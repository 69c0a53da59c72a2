// The content loader on any bytes: it refuses what it cannot use with a message, and never
// crashes, throws or runs out of stack.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/content_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto loaded = content::LoadContentFromString(text, "fuzz.json", &error);
  // A refusal always names the file and says why.
  if (!loaded && error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
  return 0;
}
