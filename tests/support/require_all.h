// Skips that cannot go unnoticed: a test that needs what a machine may lack (a video driver,
// a GL context) skips without it, unless LAGOON_REQUIRE_ALL_TESTS=1 (set by CI), under which
// the same skip is a failure that says what was missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace lagoon::testing_support {

inline bool AllTestsRequired() {
  const char* value = std::getenv("LAGOON_REQUIRE_ALL_TESTS");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace lagoon::testing_support

// Skips, or fails, the calling test; `reason` may stream: LAGOON_SKIP_OR_FAIL("no GL: " << why).
// A macro, because both leave the calling function.
#define LAGOON_SKIP_OR_FAIL(reason)                                                      \
  do {                                                                                   \
    if (::lagoon::testing_support::AllTestsRequired()) {                                 \
      GTEST_FAIL() << "LAGOON_REQUIRE_ALL_TESTS=1, so this test may not skip: " << reason; \
    } else {                                                                             \
      GTEST_SKIP() << reason;                                                            \
    }                                                                                    \
  } while (false)
