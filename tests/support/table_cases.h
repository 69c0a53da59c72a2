#pragma once
// Table-driven tests name and print their cases by a `name` field, not as raw bytes. A test
// namespace brings these in with `using testsupport::PrintTo;` (found by argument-dependent
// lookup from there) and passes `CaseName()` to INSTANTIATE_TEST_SUITE_P. A name may be
// written as prose: GoogleTest takes only letters, digits and '_', so every other character
// of it becomes '_'.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace testsupport {

template <typename Case>
  requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name(info.param.name);
    for (char& ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
  }
};

}  // namespace testsupport
