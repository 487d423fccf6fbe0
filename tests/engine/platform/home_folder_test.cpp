// The home folder and the XDG base folders: only absolute paths count, so a relative or empty
// HOME never puts the save in whatever folder the game was started from.
#include "engine/platform/home_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace lagoon {
namespace {

// Sets (or, with nullptr, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HomeFolderTest, OnlyAnAbsoluteHomeIsTakenAsItIs) {
  {
    ScopedEnv home("HOME", "/tmp/lagoon-home-test");
    EXPECT_EQ(HomeFolder(), std::filesystem::path("/tmp/lagoon-home-test"));
  }
  // Not absolute: the password database answers, or nothing does; never the text itself.
  for (const char* value : {"", "relative", "./here", "~"}) {
    ScopedEnv home("HOME", value);
    const std::optional<std::filesystem::path> found = HomeFolder();
    if (found) {
      EXPECT_TRUE(found->is_absolute()) << "HOME=\"" << value << "\" gave " << *found;
    }
  }
  ScopedEnv unset("HOME", nullptr);
  if (const std::optional<std::filesystem::path> found = HomeFolder()) {
    EXPECT_TRUE(found->is_absolute());
  }
}

TEST(HomeFolderTest, BaseFolderTakesAnAbsoluteVariableElseTheHome) {
  ScopedEnv home("HOME", "/tmp/lagoon-home-test");
  {
    ScopedEnv data("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(XdgBaseFolder("XDG_DATA_HOME", ".local/share"), std::filesystem::path("/srv/data"));
  }
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    ScopedEnv data("XDG_DATA_HOME", value);
    EXPECT_EQ(XdgBaseFolder("XDG_DATA_HOME", ".local/share"), std::filesystem::path("/tmp/lagoon-home-test/.local/share"))
        << "XDG_DATA_HOME=" << (value != nullptr ? value : "(unset)");
  }
  ScopedEnv relative_home("HOME", "relative");
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  if (const std::optional<std::filesystem::path> found = XdgBaseFolder("XDG_DATA_HOME", ".local/share")) {
    EXPECT_TRUE(found->is_absolute()) << *found;
  }
}

}  // namespace
}  // namespace lagoon
