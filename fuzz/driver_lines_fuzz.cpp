// The automation driver's reading of a command line on any bytes: words split without
// crashing, and every string the driver writes is one line that reads back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/drive/text_forms.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

bool OneCleanLine(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace app::drive;
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  std::vector<Word> words;
  std::string error;
  if (SplitWords(line, &words, &error)) {
    for (const Word& word : words) {
      Require(word.end <= line.size());
      RestOfLine(line, word.end);
      ParseInt(word.text);
      ParseFloat(word.text);
      ParseDouble(word.text);
      ParseBool(word.text);
      ParseVector3(word.text);
      ParseQuaternion(word.text);
      ParseColor(word.text);
    }
  } else {
    Require(!error.empty());
  }
  ParseString(line, &error);
  SplitList(line, &error);

  // What the driver writes: one line, reading back as the value.
  const std::string written = FormatString(line);
  Require(OneCleanLine(written));
  Require(ParseString(written, &error) == std::string(line));
  Require(OneCleanLine(EscapeLine(line)));
  const std::string element = FormatListString(line);
  Require(OneCleanLine(element));
  const auto list = SplitList(FormatList({element, element}), &error);
  Require(list.has_value() && list->size() == 2);
  return 0;
}
