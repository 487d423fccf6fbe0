// Readable names for parameterised test cases: a row's label made into a test-name
// identifier ("kinematic body through a quad" -> "KinematicBodyThroughAQuad").
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace lagoon::testing_support {

inline std::string CaseIdentifier(std::string_view label) {
  std::string out;
  bool word_start = true;
  for (const char c : label) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      word_start = true;
      continue;
    }
    out += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    word_start = false;
  }
  return out.empty() ? std::string("Empty") : out;
}

// The name generator for tables whose rows carry a `name` or a `label`.
struct LabelName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    if constexpr (requires { row.param.name; }) {
      return CaseIdentifier(row.param.name);
    } else {
      return CaseIdentifier(row.param.label);
    }
  }
};

}  // namespace lagoon::testing_support
