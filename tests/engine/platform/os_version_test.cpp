// The system's own description (built from uname on Linux) reads back as its kernel version,
// and the game is given the device bridge's description, or that one when the bridge fails.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/os_version.h"
#include "engine/platform/platform.h"
#include "tests/support/describing_device.h"

namespace lagoon {
namespace {

// Compares SystemDescription with what uname says on the running machine, so no kernel version is
// fixed here. It then calls DeviceOsDescription with a bridge that answers, one that fails and
// none at all; of these, only the failure may leave a line in the log.
TEST(SystemDescriptionTest, GivesTheKernelsMajorAndMinorVersion) {
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  char* end = nullptr;
  // strtol leaves end at the first character it can't use, so "6.1.0" gives 6 and stops at the
  // dot; the minor number is read from just past it.
  const long major = std::strtol(name.release, &end, 10);
  ASSERT_EQ(*end, '.') << name.release;
  const long minor = std::strtol(end + 1, nullptr, 10);
  const std::string description = SystemDescription();
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(description.rfind(std::string(name.sysname) + " " + name.release, 0), 0u) << description;
  EXPECT_EQ(OsVersionMajor(description), major) << description;
  EXPECT_EQ(OsVersionMinor(description), minor) << description;
}

TEST(DeviceOsDescriptionTest, IsTheBridgesWhenItAnswers) {
  DescribingDevice device(std::string("Android 12.1. API 32. Build SP2A.220305.013"));
  Log log;
  EXPECT_EQ(DeviceOsDescription(&device, log), "Android 12.1. API 32. Build SP2A.220305.013");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(DeviceOsDescriptionTest, IsUnameWithALogLineWhenTheBridgeFails) {
  DescribingDevice device(Fail("FindClass android/os/Build$VERSION: java.lang.NoClassDefFoundError"));
  Log log;
  EXPECT_EQ(DeviceOsDescription(&device, log), SystemDescription());
  // Must stop the test if the log is empty, as front() below needs a line.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines().front().find("FindClass android/os/Build$VERSION: java.lang.NoClassDefFoundError"),
            std::string::npos)
      << log.Lines().front();
}

TEST(DeviceOsDescriptionTest, IsUnameWithoutABridge) {
  Log log;
  EXPECT_EQ(DeviceOsDescription(nullptr, log), SystemDescription());
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace lagoon
