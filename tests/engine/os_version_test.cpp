// The system's own description (built from uname on Linux) reads back as its kernel version.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "engine/platform/os_version.h"
#include "engine/platform/platform.h"

namespace lagoon {
namespace {

TEST(SystemDescriptionTest, GivesTheKernelsMajorAndMinorVersion) {
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  char* end = nullptr;
  const long major = std::strtol(name.release, &end, 10);
  ASSERT_EQ(*end, '.') << name.release;
  const long minor = std::strtol(end + 1, nullptr, 10);
  const std::string description = SystemDescription();
  EXPECT_EQ(description.rfind(std::string(name.sysname) + " " + name.release, 0), 0u) << description;
  EXPECT_EQ(OsVersionMajor(description), major) << description;
  EXPECT_EQ(OsVersionMinor(description), minor) << description;
}

}  // namespace
}  // namespace lagoon
