// A German LC_NUMERIC (a comma for the decimal point) for one scope, as a player's
// LC_ALL=de_DE.UTF-8 taken by setlocale would give the process; the old one comes back after.
// The locale is the one the build makes with localedef into LAGOON_TEST_LOCALES_DIR.
#pragma once

#include <clocale>
#include <string>

#include "tests/support/scoped_env.h"

namespace lagoon::testing_support {

class ScopedCommaLocale {
 public:
  explicit ScopedCommaLocale(const char* locales_dir)
      : locpath_("LOCPATH", locales_dir), saved_(std::setlocale(LC_NUMERIC, nullptr)),
        set_(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {}
  ~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

  // False when the build made no such locale: the test must fail, saying so.
  bool Set() const { return set_; }

 private:
  ScopedEnv locpath_;
  std::string saved_;
  bool set_;
};

}  // namespace lagoon::testing_support
