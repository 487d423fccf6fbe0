// Device and EmberExtension without a phone: density-independent size, the OS version read
// from descriptions, the share MIME table, the stubs, and the desktop bridge, whose OS
// description is the system's uname, in a running game too; a game given another bridge
// takes that one's.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "game/util/Device.h"
#include "game/util/EmberExtension.h"
#include "tests/game/game_fixture.h"
#include "tests/support/describing_device.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

// A density-independent pixel is 1/160 inch, so at 480 dpi it covers three pixels: 1080 / 3 = 360
// and 2340 / 3 = 780.
TEST(DeviceTest, DensityIndependentSizeOfA480DpiPhone) {
  PlatformInfo platform;
  platform.screen_size = Vec2(1080.0f, 2340.0f);
  platform.dpi = 480.0f;
  EXPECT_FLOAT_EQ(Device::ScreenWidthDp(platform), 360.0f);
  EXPECT_FLOAT_EQ(Device::ScreenHeightDp(platform), 780.0f);
  // With no density known the width comes out as not finite, and no substitute density is put in,
  // so a caller must be ready for that.
  platform.dpi = 0.0f;
  EXPECT_FALSE(std::isfinite(Device::ScreenWidthDp(platform)));
}

// Where there is nothing to give, the answer is an empty string, which callers must take as no
// file or no photo.
TEST(DeviceTest, StubsAnswerNothing) {
  EXPECT_FALSE(Device::IsManufacturerAmazon());
  EXPECT_EQ(Device::ImportFile(".zip"), "");
  EXPECT_EQ(Device::LoadPhoto(), "");
}

struct OsCase {
  const char* name;
  // The whole text as a platform reports it; both numbers are parsed from it.
  const char* description;
  int32_t major;
  int32_t minor;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of OsCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const OsCase& c, std::ostream* out) { *out << c.name; }

class OsVersionTest : public ::testing::TestWithParam<OsCase> {};

// Device and EmberExtension are both asked, so the two must agree on every row.
TEST_P(OsVersionTest, ReadsMajorAndMinor) {
  PlatformInfo platform;
  platform.os_description = GetParam().description;
  EXPECT_EQ(EmberExtension::OSVersionMajor(platform), GetParam().major);
  EXPECT_EQ(EmberExtension::OSVersionMinor(platform), GetParam().minor);
  EXPECT_EQ(Device::OSVersionMajor(platform), GetParam().major);
  EXPECT_EQ(Device::OSVersionMinor(platform), GetParam().minor);
}

// The major number is the last space-separated piece before the first full stop; the minor is the
// first piece after it, ending at a space or the next full stop. "iOS 17.4 beta.2" thus gives 17
// and 4. A piece that is empty, not wholly a number or too large gives 0 without spoiling the
// other. Row names become test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, OsVersionTest,
    ::testing::Values(OsCase{"Linux", "Linux 6.1.0-18-amd64 x86_64", 6, 1},
                      OsCase{"AndroidBuildTag", "Android OS 13 / API-33 (TQ3A.230805.001/10316531)", 0, 230805},
                      OsCase{"AndroidWithMinor", "Android OS 10.0 / API-29", 10, 0},
                      OsCase{"NoFullStop", "Android OS 13", 13, 0},
                      OsCase{"EndsInAWord", "Windows Ten.4 build", 0, 4},
                      OsCase{"MinorCutAtSpace", "iOS 17.4 beta.2", 17, 4},
                      OsCase{"MinorToTheEnd", "Linux 5.15", 5, 15},
                      OsCase{"TrailingSpaceBeforeStop", "Linux 6 .1", 0, 1},
                      OsCase{"Signed", "Odd -3.+2", -3, 2},
                      OsCase{"TooLarge", "Big 99999999999.1", 0, 1},
                      OsCase{"Empty", "", 0, 0},
                      // The text before the first full stop is "... (TP1A": a word, so no major.
                      OsCase{"AndroidBuildTagOnly", "Android OS 13 / API-33 (TP1A.220624.014)", 0, 220624},
                      // White space around a number is allowed; only spaces cut pieces.
                      OsCase{"TabsAroundBoth", "X 5\t.3\t", 5, 3},
                      OsCase{"EveryKindOfWhiteSpace", "X \t\n7\v\f\r.\r\n8\t", 7, 8},
                      OsCase{"WhiteSpaceInsideTheDigits", "X 1\t2.3\t4", 0, 0},
                      OsCase{"SpaceAfterTheStopCutsFirst", "X 1. 2", 1, 0},
                      OsCase{"SignThenWhiteSpace", "X +\t5.-\t3", 0, 0},
                      OsCase{"TwoSigns", "X +-5.--3", 0, 0},
                      OsCase{"PlusOnly", "X +.-", 0, 0},
                      OsCase{"SignedWithWhiteSpace", "X \t-5\t.\t+3", -5, 3},
                      OsCase{"StopFirst", ".7", 0, 7},
                      OsCase{"StopLast", "OS 12.", 12, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Only the last extension of the file name counts: "photo.png.txt" ends in an unknown one, and the
// stop in "v1.png/e" belongs to a folder. Both fall back to the zip type.
TEST(MimeTypeTest, FollowsTheExtensionIgnoringCase) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"a.png", "image/png"},   {"A.PNG", "image/png"},         {"b.jpg", "image/jpg"},
      {"b.JPG", "image/jpg"},   {"c.jpeg", "image/jpeg"},       {"d.zip", "application/zip"},
      {"e", "application/zip"}, {"v1.png/e", "application/zip"}, {"photo.png.txt", "application/zip"}};
  for (const auto& [path, type] : cases) EXPECT_EQ(MimeTypeForPath(path), type) << path;
}

TEST(DesktopDeviceTest, FoldersAreMadeAndCanonical) {
  ScopedTempDir dir("lagoon_desktop_device");
  // Neither folder exists yet, and the first is named by a detour through "..", so the bridge has
  // to create it and also tidy its path.
  DesktopDeviceBridge bridge(dir.Path() / "data" / ".." / "data", dir.Path() / "cache", nullptr);
  const Result<std::string> files = Device::persistentDataPath(bridge);
  const Result<std::string> cache = Device::temporaryCachePath(bridge);
  ASSERT_TRUE(files) << files.Error();
  ASSERT_TRUE(cache) << cache.Error();
  // canonical throws for a path that does not exist, so this also proves that the folder was made.
  EXPECT_EQ(*files, std::filesystem::canonical(dir.Path() / "data").string());
  EXPECT_EQ(*cache, std::filesystem::canonical(dir.Path() / "cache").string());
}

TEST(DesktopDeviceTest, ExportOpensTheFoldersFileUrlAndOnlyForAFileThatExists) {
  ScopedTempDir dir("lagoon_desktop_export");
  std::vector<std::string> opened;
  // Records the address instead of opening a file manager. The list is captured by reference and
  // declared before the bridge, so it outlives it.
  DesktopDeviceBridge bridge(dir.Path(), dir.Path(), [&](const std::string& url) {
    opened.push_back(url);
    return Status();
  });
  // The space and the # need escaping in a URL; a bare # would cut the path off and start a
  // fragment.
  const std::filesystem::path folder = dir.Path() / "my photos#1";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "shot.png") << "png";
  // A file that does not exist is no error: the call succeeds but opens nothing.
  EXPECT_TRUE(Device::ExportFile(bridge, (folder / "missing.png").string(), false));
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(Device::ExportFile(bridge, (folder / "shot.png").string(), true));
  ASSERT_EQ(opened.size(), 1u);
  // The URL names the folder and not the file, with the space as %20 and the # as %23.
  EXPECT_EQ(opened[0], "file://" + dir.Path().string() + "/my%20photos%231");
  EXPECT_TRUE(std::filesystem::exists(folder / "shot.png"));
}

TEST(DesktopDeviceTest, CacheFolderFollowsXdgCacheHome) {
  const char* old = std::getenv("XDG_CACHE_HOME");
  // Copied at once, because setenv may invalidate the text that getenv pointed to.
  const std::string saved = old != nullptr ? old : "";
  setenv("XDG_CACHE_HOME", "/tmp/lagoon-cache-test", 1);
  EXPECT_EQ(DefaultCacheDir(), std::filesystem::path("/tmp/lagoon-cache-test/lagoon"));
  setenv("XDG_CACHE_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  // The checks use EXPECT, which does not leave the test, so a failure still reaches the line that
  // restores the environment.
  EXPECT_NE(DefaultCacheDir().string().find("/.cache/lagoon"), std::string::npos);
  // A variable that was unset is removed again; setting it to an empty string would not be the
  // same state.
  if (old != nullptr) setenv("XDG_CACHE_HOME", saved.c_str(), 1); else unsetenv("XDG_CACHE_HOME");
}

// "Linux 6.1.0-18-amd64 x86_64": what uname says of this machine, first.
std::string UnameStart() {
  utsname name{};
  // The text returned on failure matches no real description, so the callers' prefix checks fail
  // and show it.
  if (uname(&name) != 0) return "uname failed";
  return std::string(name.sysname) + " " + name.release;
}

TEST(DesktopDeviceTest, OsDescriptionIsTheSystemsUname) {
  ScopedTempDir dir("lagoon_desktop_os");
  DesktopDeviceBridge bridge(dir.Path(), dir.Path(), nullptr);
  const Result<std::string> description = bridge.OsDescription();
  ASSERT_TRUE(description) << description.Error();
  EXPECT_EQ(*description, SystemDescription());
  // rfind with position 0 can match at the very start only, so this is a prefix test; what follows
  // the release is left to SystemDescription().
  EXPECT_EQ(description->rfind(UnameStart(), 0), 0u) << *description;
}

// Inside lagoon the name testing means lagoon::testing, which is why GoogleTest's own names are
// written with a leading :: in this namespace.
class DesktopSessionTest : public testing::GameTest {};

TEST_F(DesktopSessionTest, TheGameIsGivenTheSystemsUname) {
  Launch();
  const std::string& description = GetScene().GetServices().platform.os_description;
  EXPECT_EQ(description, SystemDescription());
  EXPECT_EQ(description.rfind(UnameStart(), 0), 0u) << description;
  // A log line about the description is written when the bridge could not give one, so a desktop
  // launch must have none.
  for (const std::string& line : Game().GetLog().Lines()) {
    EXPECT_EQ(line.find("operating-system description"), std::string::npos) << line;
  }
}

// A game on a phone: the session is handed the bridge, and the description is the bridge's,
// or uname with a log line saying why when the bridge cannot say.
TEST(DeviceSessionTest, TheGameIsGivenTheBridgesDescription) {
  struct Case {
    // What the bridge will reply: a description or a failure.
    Result<std::string> answer;
    std::string description;
    const char* logged;  // part of a line the log must hold, or null for none about it
  };
  // The first row's text must arrive unchanged. In the second the bridge fails, so the system's
  // own description takes its place and the log carries the bridge's error.
  const Case cases[] = {
      {std::string("Android 12.1. API 32. Build SP2A.220305.013"), "Android 12.1. API 32. Build SP2A.220305.013",
       nullptr},
      {Fail("Build.VERSION.RELEASE: java.lang.NoSuchFieldError: RELEASE"), SystemDescription(),
       "Build.VERSION.RELEASE: java.lang.NoSuchFieldError: RELEASE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    ScopedTempDir dir("lagoon_device_session");
    // The session keeps a pointer to the bridge, so the device is declared before it and destroyed
    // after it; the same order keeps the data folder in place until the session is gone.
    DescribingDevice device(c.answer);
    SessionOptions options;
    options.assets_dir = LAGOON_ASSETS_DIR;
    options.data_dir = dir.Path();
    options.clock = testing::kStartClock;
    options.language_code = "en";
    options.bridge = &device;
    Result<std::unique_ptr<Session>> session = Session::Create(options);
    ASSERT_TRUE(session) << session.Error();
    const Services& services = (*session)->GetScene().GetServices();
    EXPECT_EQ(services.device, &device);
    EXPECT_EQ(services.platform.os_description, c.description);
    // The bridge is asked once per session, whether it answers or fails.
    EXPECT_EQ(device.asked, 1);
    // Counting catches a repeated log line as well as one that never came.
    int lines_about_it = 0;
    for (const std::string& line : (*session)->GetLog().Lines()) {
      if (line.find("operating-system description") == std::string::npos) continue;
      ++lines_about_it;
      if (c.logged != nullptr) {
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
      }
    }
    EXPECT_EQ(lines_about_it, c.logged != nullptr ? 1 : 0);
  }
}

}  // namespace
}  // namespace lagoon
