#pragma once
// Table-driven tests name and print their cases by a `name` field, not as raw bytes. A test
// namespace brings these in with `using testsupport::PrintTo;` (found by argument-dependent
// lookup from there) and passes `CaseName()` to INSTANTIATE_TEST_SUITE_P.
#include <gtest/gtest.h>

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
    return info.param.name;
  }
};

}  // namespace testsupport
