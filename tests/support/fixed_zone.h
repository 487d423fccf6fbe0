// A test's own time zone: while one lives, the process reads local time in a named zone of the
// TZ database, whatever the machine's; the zone the process had comes back after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace lagoon::testing_support {

class FixedZone {
 public:
  explicit FixedZone(std::string zone) : zone_(std::move(zone)) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone_.c_str(), 1);
    ::tzset();
  }
  ~FixedZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  FixedZone(const FixedZone&) = delete;
  FixedZone& operator=(const FixedZone&) = delete;

  // A missing zone file reads as UTC without a word, and every check of a clock change would
  // then test nothing: a test fails on it instead.
  ::testing::AssertionResult Installed() const {
    const char* dir = std::getenv("TZDIR");
    const std::filesystem::path file = std::filesystem::path(dir != nullptr ? dir : "/usr/share/zoneinfo") / zone_;
    if (std::filesystem::is_regular_file(file)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << file.string() << " is missing: install the tzdata package";
  }

 private:
  std::string zone_;
  std::optional<std::string> saved_;
};

}  // namespace lagoon::testing_support
