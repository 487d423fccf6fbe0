// The Android version read from android.os.Build on the real JVM: the classes and fields
// looked up, the text and the version numbers read back from it, and every way the read can
// fail: a clear failure naming the step, every reference released, and the system's uname
// in its place.
#include <gtest/gtest.h>
#include <jni.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/backends/jni/jni_device_bridge.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "game/util/Device.h"
#include "tests/jni/jvm_harness.h"

namespace lagoon {
namespace {

constexpr const char* kBuild = "android/os/Build";
constexpr const char* kBuildVersion = "android/os/Build$VERSION";

class OsDescriptionTest : public DeviceBridgeTest {
 protected:
  // What the stand-in build says from now on.
  void SetBuild(const std::string& release, jint sdk, const std::string& id) {
    BookingPaused paused;
    jclass version = env_->FindClass(kBuildVersion);
    ASSERT_NE(version, nullptr);
    jstring release_text = JavaString(env_, release);
    env_->SetStaticObjectField(version, env_->GetStaticFieldID(version, "RELEASE", "Ljava/lang/String;"),
                               release_text);
    env_->SetStaticIntField(version, env_->GetStaticFieldID(version, "SDK_INT", "I"), sdk);
    jclass build = env_->FindClass(kBuild);
    ASSERT_NE(build, nullptr);
    jstring id_text = JavaString(env_, id);
    env_->SetStaticObjectField(build, env_->GetStaticFieldID(build, "ID", "Ljava/lang/String;"), id_text);
    EXPECT_FALSE(env_->ExceptionCheck());
    env_->DeleteLocalRef(id_text);
    env_->DeleteLocalRef(build);
    env_->DeleteLocalRef(release_text);
    env_->DeleteLocalRef(version);
  }

  JniDeviceBridge BuildBridge(std::string build = kBuild, std::string version = kBuildVersion) {
    JniDeviceSettings settings;
    settings.build_class = std::move(build);
    settings.build_version_class = std::move(version);
    return JniDeviceBridge([] { return RealEnv(); }, std::move(settings));
  }
};

TEST_F(OsDescriptionTest, ReadsReleaseSdkAndIdFromBuild) {
  SetBuild("13", 33, "TP1A.220624.014");
  JniDeviceBridge bridge = BuildBridge();
  const Result<std::string> description = bridge.OsDescription();
  ASSERT_TRUE(description) << description.Error();
  EXPECT_EQ(*description, "Android 13. API 33. Build TP1A.220624.014");
  const std::vector<std::string> lookups = {
      "FindClass android/os/Build$VERSION", "static RELEASE Ljava/lang/String;", "static SDK_INT I",
      "FindClass android/os/Build",         "static ID Ljava/lang/String;",
  };
  EXPECT_EQ(g_refs.lookups, lookups);
  EXPECT_TRUE(Take().empty());  // fields only: no activity, no method of Android's
}

struct ReleaseCase {
  const char* name;
  const char* release;
  jint sdk;
  const char* id;
  const char* description;
  int32_t major;
  int32_t minor;
};

void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << c.name; }

class OsDescriptionReleaseTest : public OsDescriptionTest, public ::testing::WithParamInterface<ReleaseCase> {};

// The text reaches the game as it is, and the version readers take the release's numbers
// from it, whatever full stops the build ID holds.
TEST_P(OsDescriptionReleaseTest, TheVersionReadersTakeTheRelease) {
  const ReleaseCase& c = GetParam();
  SetBuild(c.release, c.sdk, c.id);
  JniDeviceBridge bridge = BuildBridge();
  Log log;
  PlatformInfo platform;
  platform.os_description = DeviceOsDescription(&bridge, log);
  EXPECT_EQ(platform.os_description, c.description);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  EXPECT_EQ(Device::OSVersionMajor(platform), c.major);
  EXPECT_EQ(Device::OSVersionMinor(platform), c.minor);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, OsDescriptionReleaseTest,
    ::testing::Values(
        ReleaseCase{"WholeNumber", "13", 33, "TP1A.220624.014", "Android 13. API 33. Build TP1A.220624.014", 13, 0},
        ReleaseCase{"WithMinor", "12.1", 32, "SP2A.220305.013", "Android 12.1. API 32. Build SP2A.220305.013", 12, 1},
        ReleaseCase{"ThreeParts", "4.4.2", 19, "KOT49H", "Android 4.4.2. API 19. Build KOT49H", 4, 4},
        // A preview build names its release by its code name: no number to read.
        ReleaseCase{"CodeName", "UpsideDownCake", 33, "UPB1.230309.014",
                    "Android UpsideDownCake. API 33. Build UPB1.230309.014", 0, 0},
        // A custom build's ID outside ASCII and the Basic Multilingual Plane comes through intact.
        ReleaseCase{"IdOutsideAscii", "14", 34, "\U0001F42C 写真.2", "Android 14. API 34. Build \U0001F42C 写真.2", 14,
                    0}),
    [](const auto& row) { return std::string(row.param.name); });

struct BrokenCase {
  const char* name;
  const char* build;
  const char* version;
  const char* step;   // the step the failure names
  const char* error;  // what follows it
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class OsDescriptionBrokenTest : public OsDescriptionTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(OsDescriptionBrokenTest, FailsClearlyAndTheGameGetsUname) {
  const BrokenCase& c = GetParam();
  JniDeviceBridge bridge = BuildBridge(c.build, c.version);
  const Result<std::string> description = bridge.OsDescription();
  ASSERT_FALSE(description) << *description;
  EXPECT_NE(description.Error().find(std::string(c.step) + ": " + c.error), std::string::npos)
      << description.Error();
  Log log;
  EXPECT_EQ(DeviceOsDescription(&bridge, log), SystemDescription());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines().front().find(std::string(c.step) + ": "), std::string::npos) << log.Lines().front();
  EXPECT_TRUE(Take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Broken, OsDescriptionBrokenTest,
    ::testing::Values(
        BrokenCase{"NoVersionClass", kBuild, "android/os/Build$Missing", "FindClass android/os/Build$Missing",
                   "java.lang.NoClassDefFoundError: android/os/Build$Missing"},
        // After RELEASE and SDK_INT were read: what was taken so far is released too.
        BrokenCase{"NoBuildClass", "android/os/Missing", kBuildVersion, "FindClass android/os/Missing",
                   "java.lang.NoClassDefFoundError: android/os/Missing"},
        BrokenCase{"NoRelease", kBuild, "org/lagoon/jnitest/BrokenBuilds$NoRelease", "Build.VERSION.RELEASE",
                   "java.lang.NoSuchFieldError: RELEASE"},
        BrokenCase{"NullRelease", kBuild, "org/lagoon/jnitest/BrokenBuilds$NullRelease", "Build.VERSION.RELEASE",
                   "Java gave back null"},
        BrokenCase{"SdkIntAsText", kBuild, "org/lagoon/jnitest/BrokenBuilds$SdkIntAsText", "Build.VERSION.SDK_INT",
                   "java.lang.NoSuchFieldError: SDK_INT"},
        BrokenCase{"NoId", "org/lagoon/jnitest/BrokenBuilds$NoId", kBuildVersion, "Build.ID",
                   "java.lang.NoSuchFieldError: ID"},
        // Its initializer throws at the first lookup, which is this row's; a later lookup in
        // the same JVM (the fallback's) gives NoClassDefFoundError instead.
        BrokenCase{"InitializerThrows", kBuild, "org/lagoon/jnitest/BrokenBuilds$Throwing",
                   "FindClass org/lagoon/jnitest/BrokenBuilds$Throwing", "java.lang.ExceptionInInitializerError"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(OsDescriptionTest, AThreadWithoutJavaGetsUname) {
  JniDeviceBridge bridge([] { return static_cast<JNIEnv*>(nullptr); }, JniDeviceSettings{});
  const Result<std::string> description = bridge.OsDescription();
  ASSERT_FALSE(description);
  EXPECT_NE(description.Error().find("not attached"), std::string::npos) << description.Error();
  Log log;
  EXPECT_EQ(DeviceOsDescription(&bridge, log), SystemDescription());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines().front().find("not attached"), std::string::npos) << log.Lines().front();
}

}  // namespace
}  // namespace lagoon
