// The Android device bridge on a real JVM (started in-process, -Xcheck:jni, whose warnings
// fail the test) with stand-in Android classes that record every call: each Device
// operation's Java calls and their arguments, the MIME table, a missing file, names outside
// ASCII and the Basic Multilingual Plane, and failures that release every reference.
#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/backends/jni/jni_device_bridge.h"
#include "game/util/Device.h"
#include "tests/jni/jvm_harness.h"

namespace lagoon {
namespace {

TEST_F(DeviceBridgeTest, PersistentDataPathIsTheCanonicalFilesFolder) {
  JniDeviceBridge bridge = Bridge();
  const Result<std::string> path = Device::persistentDataPath(bridge);
  ASSERT_TRUE(path) << path.Error();
  // The activity was given "files-link", so an answer that merely repeated its text would fail
  // here. The expected side is made canonical too, as the temporary folder may itself lie behind a
  // link.
  EXPECT_EQ(*path, std::filesystem::canonical(files_).string());
  EXPECT_EQ(Take(), std::vector<std::string>{"Activity.getFilesDir()"});
}

TEST_F(DeviceBridgeTest, TemporaryCachePathIsTheCanonicalCacheFolder) {
  JniDeviceBridge bridge = Bridge();
  const Result<std::string> path = Device::temporaryCachePath(bridge);
  ASSERT_TRUE(path) << path.Error();
  EXPECT_EQ(*path, std::filesystem::canonical(cache_).string());
  EXPECT_EQ(Take(), std::vector<std::string>{"Activity.getCacheDir()"});
}

// The calls sharing a PNG at `relative` under the files folder makes, in order.
std::vector<std::string> SharePngCalls(const std::string& path, const std::string& relative) {
  const std::string uri = std::string("content://") + kAuthority + "/files/" + relative;
  return {
      "FileProvider.getUriForFile(" + std::string(kAuthority) + ", " + path + ")",
      "new Intent(android.intent.action.SEND)",
      "Intent.setType(image/png)",
      "Intent.putExtra(android.intent.extra.STREAM, " + uri + ")",
      "Activity.startActivity(android.intent.action.SEND type=image/png android.intent.extra.STREAM=" + uri + ")",
  };
}

TEST_F(DeviceBridgeTest, ExportFileSendsTheProvidersUriWithoutChooser) {
  const std::string path = WriteFile("photos/shot.png");
  JniDeviceBridge bridge = Bridge();
  const Status shared = Device::ExportFile(bridge, path, false);
  ASSERT_TRUE(shared) << shared.Error();
  EXPECT_EQ(Take(), SharePngCalls(path, "photos/shot.png"));
}

// A name outside the Basic Multilingual Plane is a surrogate pair in Java: it must reach Java
// as one character, or the provider is handed a file that is not there.
TEST_F(DeviceBridgeTest, ExportFileKeepsACharacterOutsideTheBmp) {
  const std::string relative = "photos/\U0001F42C 写真.png";
  const std::string path = WriteFile(relative);
  JniDeviceBridge bridge = Bridge();
  const Status shared = Device::ExportFile(bridge, path, false);
  ASSERT_TRUE(shared) << shared.Error();
  EXPECT_EQ(Take(), SharePngCalls(path, relative));
}

struct MimeCase {
  const char* name;
  const char* file;
  const char* type;
};

void PrintTo(const MimeCase& c, std::ostream* out) { *out << c.name; }

class DeviceBridgeMimeTest : public DeviceBridgeTest, public ::testing::WithParamInterface<MimeCase> {};

TEST_P(DeviceBridgeMimeTest, SetsTheTypeOfTheExtension) {
  const std::string path = WriteFile(GetParam().file);
  JniDeviceBridge bridge = Bridge();
  ASSERT_TRUE(Device::ExportFile(bridge, path, false));
  const std::vector<std::string> calls = Take();
  // The type is set by the third call, after getUriForFile and the making of the intent, so index
  // 2 must exist.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[2], std::string("Intent.setType(") + GetParam().type + ")");
}

// The extension's case does not matter, "jpg" gives image/jpg and not image/jpeg, and a file
// without an extension is sent as a zip. In "v1.2/notes" the dot belongs to the folder, so a
// search for the last dot in the whole path would wrongly find "2/notes".
INSTANTIATE_TEST_SUITE_P(Extensions, DeviceBridgeMimeTest,
                         ::testing::Values(MimeCase{"PngUpperCase", "SHOT.PNG", "image/png"},
                                           MimeCase{"Jpg", "shot.jpg", "image/jpg"},
                                           MimeCase{"JpegMixedCase", "shot.JpEg", "image/jpeg"},
                                           MimeCase{"Zip", "save.zip", "application/zip"},
                                           MimeCase{"NoExtension", "README", "application/zip"},
                                           MimeCase{"DotInFolderOnly", "v1.2/notes", "application/zip"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A missing file counts as success with nothing done, not as a failure.
TEST_F(DeviceBridgeTest, ExportingAMissingFileReachesNoJava) {
  JniDeviceBridge bridge = Bridge();
  EXPECT_TRUE(Device::ExportFile(bridge, (files_ / "gone.png").string(), true));
  EXPECT_TRUE(Take().empty());
}

// The last argument asks for deletion, yet the file must still be there afterwards. The five calls
// are as many as an export without that request makes.
TEST_F(DeviceBridgeTest, ExportingWithDeleteLeavesTheFile) {
  const std::string path = WriteFile("keep.jpg");
  JniDeviceBridge bridge = Bridge();
  ASSERT_TRUE(Device::ExportFile(bridge, path, true));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(Take().size(), 5u);
}

struct FailureCase {
  const char* name;
  const char* authority;
  const char* player;
  // Puts the file in the cache folder, which the provider's paths do not cover.
  bool outside_root;
  // False leaves the player class with a null currentActivity.
  bool activity;
  const char* error;      // part of the failure's text
  size_t calls_reached;  // how many calls Java received before the failure
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class DeviceBridgeFailureTest : public DeviceBridgeTest, public ::testing::WithParamInterface<FailureCase> {};

// The release and the cleared exception that the name promises are checked in TearDown; the body
// checks the error text and how far the operation got.
TEST_P(DeviceBridgeFailureTest, ClearsTheExceptionAndReleasesEverything) {
  const FailureCase& c = GetParam();
  if (!c.activity) SetActivity("", "", false);
  std::string path = WriteFile("x.png");
  if (c.outside_root) {
    path = (cache_ / "x.png").string();
    // The file really exists, so the export cannot end early as it does for a missing one and has
    // to reach the provider.
    std::ofstream(path) << "picture";
  }
  JniDeviceBridge bridge = Bridge(c.authority, c.player);
  const Status shared = Device::ExportFile(bridge, path, false);
  ASSERT_FALSE(shared);
  EXPECT_NE(shared.Error().find(c.error), std::string::npos) << shared.Error();
  const std::vector<std::string> calls = Take();
  EXPECT_EQ(calls.size(), c.calls_reached);
  // However far a failed export got, it must not have opened the share screen.
  for (const std::string& call : calls) EXPECT_EQ(call.find("startActivity"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DeviceBridgeFailureTest,
    ::testing::Values(
        FailureCase{"UndeclaredAuthority", "org.other.fileprovider", "org/lagoon/engine/LagoonPlayer", false, true,
                    "java.lang.IllegalArgumentException: Couldn't find meta-data", 1},
        FailureCase{"FileOutsideSharedPaths", kAuthority, "org/lagoon/engine/LagoonPlayer", true, true,
                    "Failed to find configured root", 1},
        FailureCase{"NoActivity", kAuthority, "org/lagoon/engine/LagoonPlayer", false, false, "currentActivity", 0},
        FailureCase{"NoPlayerClass", kAuthority, "org/lagoon/engine/Missing", false, true, "NoClassDefFoundError", 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The last call throwing: nothing took the intent, and that is the failure, not a success.
TEST_F(DeviceBridgeTest, AStartActivityThatThrowsIsTheFailure) {
  const std::string path = WriteFile("photos/shot.png");
  RefuseStarts();
  JniDeviceBridge bridge = Bridge();
  const Status shared = Device::ExportFile(bridge, path, false);
  ASSERT_FALSE(shared);
  EXPECT_NE(shared.Error().find("Activity.startActivity: android.content.ActivityNotFoundException: "
                                "No Activity found to handle android.intent.action.SEND type=image/png"),
            std::string::npos)
      << shared.Error();
  const std::vector<std::string> calls = Take();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls.back().rfind("Activity.startActivity(", 0), 0u) << calls.back();
}

TEST_F(DeviceBridgeTest, APathThatIsNotUtf8IsRefusedBeforeJava) {
  // The byte 0xff never occurs in UTF-8. The file is written under that name, so the refusal
  // cannot be mistaken for the quiet success of a missing file.
  const std::string path = WriteFile("bad\xff.png");
  JniDeviceBridge bridge = Bridge();
  const Status shared = Device::ExportFile(bridge, path, false);
  ASSERT_FALSE(shared);
  EXPECT_NE(shared.Error().find("not UTF-8"), std::string::npos) << shared.Error();
  EXPECT_TRUE(Take().empty());
}

TEST_F(DeviceBridgeTest, TheOperationsThatNeedNoAndroidReachNoJava) {
  PlatformInfo platform;
  // The version comes from "14.1", giving 14 and 1; the API number 34 must not be picked up.
  platform.os_description = "Android OS 14.1 / API-34";
  EXPECT_EQ(Device::ImportFile(".zip"), "");
  EXPECT_EQ(Device::LoadPhoto(), "");
  EXPECT_FALSE(Device::IsManufacturerAmazon());
  EXPECT_EQ(Device::OSVersionMajor(platform), 14);
  EXPECT_EQ(Device::OSVersionMinor(platform), 1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(DeviceBridgeTest, AThreadWithoutJavaGetsAClearError) {
  // Stands for a thread with no Java environment; the operation has to return an error before it
  // uses the null pointer.
  JniDeviceBridge bridge([] { return static_cast<JNIEnv*>(nullptr); }, JniDeviceSettings{});
  const Result<std::string> path = bridge.FilesDir();
  ASSERT_FALSE(path);
  EXPECT_NE(path.Error().find("not attached"), std::string::npos);
}

// The watch on the JVM's output sees its -Xcheck:jni warnings: a call made while an exception
// is pending only warns, and TearDown fails every test during which one was printed.
TEST_F(DeviceBridgeTest, AJniWarningIsSeen) {
  BookingPaused paused;
  ASSERT_EQ(env_->FindClass("org/lagoon/engine/Missing"), nullptr);
  jint version = env_->GetVersion();  // the misuse: the NoClassDefFoundError is still pending
  env_->ExceptionClear();
  EXPECT_GE(version, JNI_VERSION_1_8);
  const std::string warnings = TakeJvmWarnings();
  EXPECT_NE(warnings.find("WARNING in native method: JNI call made with exception pending"), std::string::npos)
      << "the JVM printed: " << warnings;
}

TEST_F(DeviceBridgeTest, NonAsciiFolderNamesComeBackIntact) {
  // The second holds U+1F42C, a surrogate pair in Java's UTF-16.
  for (const char* name : {"写真 folder", "\U0001F42C folder"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path folder = dir_.Path() / name;
    std::filesystem::create_directories(folder);
    SetActivity(folder.string(), cache_.string());
    JniDeviceBridge bridge = Bridge();
    const Result<std::string> path = bridge.FilesDir();
    ASSERT_TRUE(path) << path.Error();
    EXPECT_EQ(*path, std::filesystem::canonical(folder).string());
  }
}

}  // namespace
}  // namespace lagoon
