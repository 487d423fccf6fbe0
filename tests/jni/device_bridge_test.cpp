// The Android device bridge on a real JVM (started in-process, -Xcheck:jni, whose warnings
// fail the test) with stand-in Android classes that record every call: each Device
// operation's Java calls and their arguments, the MIME table, a missing file, names outside
// ASCII and the Basic Multilingual Plane, and failures that release every reference.
#include <gtest/gtest.h>
#include <jni.h>

#include <langinfo.h>
#include <stdlib.h>

#include <cctype>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/jni_device_bridge.h"
#include "game/util/Device.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

constexpr const char* kAuthority = "org.lagoon.test.fileprovider";

// What the JVM itself printed (its -Xcheck:jni warnings among it), kept for the running test
// to check; the JVM prints from its own threads too, hence the lock.
std::mutex g_jvm_output_lock;
std::string g_jvm_output;

jint JNICALL JvmPrints(FILE* stream, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char text[2048];
  std::vsnprintf(text, sizeof text, format, copy);
  va_end(copy);
  {
    const std::lock_guard<std::mutex> lock(g_jvm_output_lock);
    g_jvm_output += text;
  }
  return std::vfprintf(stream, format, args);  // still shown, as without the hook
}

// The lines of what the JVM printed since the last call that warn of something.
std::string TakeJvmWarnings() {
  std::string output;
  {
    const std::lock_guard<std::mutex> lock(g_jvm_output_lock);
    output.swap(g_jvm_output);
  }
  std::string warnings;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("warning") != std::string::npos) warnings += line + "\n";
  }
  return warnings;
}

// The JVM reads and writes file names in the encoding of the locale the environment names for
// LC_CTYPE (sun.jnu.encoding; JDK 17 overwrites a -Dsun.jnu.encoding given to it), so without
// a locale every name outside ASCII turns to '?'. The phone's runtime always uses UTF-8; here
// a UTF-8 LC_CTYPE is put in the environment when it names none. Setting the process's locale
// alone would not last: the JVM calls setlocale(LC_ALL, "") as it starts.
bool Utf8FileNamesForTheJvm() {
  const auto utf8 = [] {
    return std::setlocale(LC_CTYPE, "") != nullptr && std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  };
  if (utf8()) return true;
  const char* all = std::getenv("LC_ALL");
  ::setenv(all != nullptr && *all != '\0' ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);  // LC_ALL outranks LC_CTYPE
  return utf8();
}

// The JVM, made once for the process (a process may make only one).
JNIEnv* RealEnv() {
  static JNIEnv* env = [] {
    if (!Utf8FileNamesForTheJvm()) return static_cast<JNIEnv*>(nullptr);
    std::string class_path = std::string("-Djava.class.path=") + LAGOON_JNI_CLASSES;
    JavaVMOption options[] = {{const_cast<char*>(class_path.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr},
                              {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&JvmPrints)}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* made = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&made), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
    return made;
  }();
  return env;
}

// Local references as the bridge makes and frees them: each free must be of the newest live
// one (reverse order), and none may be left when an operation returns. The JVM's own table
// of functions is swapped for one that books and forwards, so every call still reaches the
// JVM with its own environment (as -Xcheck:jni insists); test helpers turn booking off. The
// JDK's own native code, running inside a Java call, uses the same table: what it does
// there is not the bridge's, so only calls made outside any Java call are booked.
struct RefBook {
  bool on = false;
  int java_depth = 0;
  std::vector<jobject> live;
  std::vector<std::string> faults;
};
RefBook g_refs;
const JNINativeInterface_* g_jvm_table = nullptr;

bool Booking() { return g_refs.on && g_refs.java_depth == 0; }

jobject Made(jobject ref) {
  if (Booking() && ref != nullptr) g_refs.live.push_back(ref);
  return ref;
}

// Runs a call that may run Java code (and so the JDK's native code) as one step.
template <class Call>
auto InJava(Call call) {
  ++g_refs.java_depth;
  auto result = call();
  --g_refs.java_depth;
  return result;
}

void InstallBooking(JNIEnv* env) {
  static JNINativeInterface_ table = [env] {
    g_jvm_table = env->functions;
    JNINativeInterface_ t = *g_jvm_table;
    t.FindClass = [](JNIEnv* e, const char* name) {
      return static_cast<jclass>(Made(InJava([&] { return g_jvm_table->FindClass(e, name); })));
    };
    t.GetObjectClass = [](JNIEnv* e, jobject object) {
      return static_cast<jclass>(Made(g_jvm_table->GetObjectClass(e, object)));
    };
    t.GetStaticObjectField = [](JNIEnv* e, jclass type, jfieldID field) {
      return Made(g_jvm_table->GetStaticObjectField(e, type, field));
    };
    t.CallObjectMethodV = [](JNIEnv* e, jobject object, jmethodID method, va_list args) {
      return Made(InJava([&] { return g_jvm_table->CallObjectMethodV(e, object, method, args); }));
    };
    t.CallStaticObjectMethodV = [](JNIEnv* e, jclass type, jmethodID method, va_list args) {
      return Made(InJava([&] { return g_jvm_table->CallStaticObjectMethodV(e, type, method, args); }));
    };
    t.NewObjectV = [](JNIEnv* e, jclass type, jmethodID method, va_list args) {
      return Made(InJava([&] { return g_jvm_table->NewObjectV(e, type, method, args); }));
    };
    t.CallVoidMethodV = [](JNIEnv* e, jobject object, jmethodID method, va_list args) {
      InJava([&] {
        g_jvm_table->CallVoidMethodV(e, object, method, args);
        return 0;
      });
    };
    t.NewString = [](JNIEnv* e, const jchar* chars, jsize length) {
      return static_cast<jstring>(Made(g_jvm_table->NewString(e, chars, length)));
    };
    t.NewStringUTF = [](JNIEnv* e, const char* text) {
      return static_cast<jstring>(Made(g_jvm_table->NewStringUTF(e, text)));
    };
    t.ExceptionOccurred = [](JNIEnv* e) { return static_cast<jthrowable>(Made(g_jvm_table->ExceptionOccurred(e))); };
    t.NewLocalRef = [](JNIEnv* e, jobject ref) { return Made(g_jvm_table->NewLocalRef(e, ref)); };
    t.DeleteLocalRef = [](JNIEnv* e, jobject ref) {
      if (Booking() && ref != nullptr) {
        if (g_refs.live.empty() || g_refs.live.back() != ref) {
          g_refs.faults.push_back("a reference freed out of order or twice");
        } else {
          g_refs.live.pop_back();
        }
      }
      g_jvm_table->DeleteLocalRef(e, ref);
    };
    return t;
  }();
  env->functions = &table;
}

// Booking is off while a test helper talks to Java itself.
struct BookingPaused {
  bool was = g_refs.on;
  BookingPaused() { g_refs.on = false; }
  ~BookingPaused() { g_refs.on = was; }
};

// Java strings to and from UTF-8 by the standard library's own conversion, not the bridge's:
// NewStringUTF and GetStringUTFChars speak JNI's modified UTF-8, which writes a character
// outside the Basic Multilingual Plane as two 3-byte halves, not as UTF-8's 4 bytes.
jstring JavaString(JNIEnv* env, const std::string& text) {
  const std::u16string utf16 = std::filesystem::path(text).u16string();
  return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string NativeString(JNIEnv* env, jstring text) {
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  const std::u16string utf16(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
  env->ReleaseStringChars(text, chars);
  return std::filesystem::path(utf16).string();
}

class DeviceBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = RealEnv();
    ASSERT_NE(env_, nullptr) << "the JVM did not start (is OpenJDK 17 installed? scripts/install-deps.sh; "
                                "and the C.UTF-8 locale, for file names outside ASCII)";
    InstallBooking(env_);
    TakeJvmWarnings();  // what the JVM printed as it started is not this test's
    files_ = dir_.Path() / "files";
    cache_ = dir_.Path() / "cache";
    std::filesystem::create_directories(files_);
    std::filesystem::create_directories(cache_);
    // A link in the way: the bridge answers with the canonical path.
    std::filesystem::create_directory_symlink(files_, dir_.Path() / "files-link");
    SetActivity((dir_.Path() / "files-link").string(), cache_.string());
    Take();
    g_refs = {};
    g_refs.on = true;
  }

  void TearDown() override {
    g_refs.on = false;
    EXPECT_TRUE(g_refs.live.empty()) << g_refs.live.size() << " local references left";
    EXPECT_TRUE(g_refs.faults.empty()) << (g_refs.faults.empty() ? "" : g_refs.faults.front());
    EXPECT_FALSE(env_ != nullptr && env_->ExceptionCheck()) << "a Java exception was left pending";
    // -Xcheck:jni only warns of many misuses (a call with an exception pending, a result not
    // checked for one) and carries on; here they fail the test.
    EXPECT_EQ(TakeJvmWarnings(), "") << "the JVM warned during the test";
  }

  // The stand-in player class's activity, over those folders (null: no activity).
  void SetActivity(const std::string& files, const std::string& cache, bool present = true) {
    BookingPaused paused;
    jclass player = env_->FindClass("org/lagoon/engine/LagoonPlayer");
    ASSERT_NE(player, nullptr);
    jfieldID field = env_->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;");
    jobject activity = nullptr;
    if (present) {
      jclass type = env_->FindClass("android/app/Activity");
      jmethodID init = env_->GetMethodID(type, "<init>", "(Ljava/lang/String;Ljava/lang/String;)V");
      jstring files_text = JavaString(env_, files);
      jstring cache_text = JavaString(env_, cache);
      activity = env_->NewObject(type, init, files_text, cache_text);
      env_->DeleteLocalRef(cache_text);
      env_->DeleteLocalRef(files_text);
      env_->DeleteLocalRef(type);
    }
    EXPECT_FALSE(env_->ExceptionCheck());
    env_->SetStaticObjectField(player, field, activity);
    if (activity != nullptr) env_->DeleteLocalRef(activity);
    env_->DeleteLocalRef(player);
  }

  // The current activity throws from startActivity from now on.
  void RefuseStarts() {
    BookingPaused paused;
    jclass player = env_->FindClass("org/lagoon/engine/LagoonPlayer");
    ASSERT_NE(player, nullptr);
    jfieldID field = env_->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;");
    jobject activity = env_->GetStaticObjectField(player, field);
    jclass type = env_->GetObjectClass(activity);
    env_->CallVoidMethod(activity, env_->GetMethodID(type, "refuseStarts", "()V"));
    EXPECT_FALSE(env_->ExceptionCheck());
    env_->DeleteLocalRef(type);
    env_->DeleteLocalRef(activity);
    env_->DeleteLocalRef(player);
  }

  // The calls the stand-ins received since the last Take.
  std::vector<std::string> Take() {
    BookingPaused paused;
    jclass calls = env_->FindClass("org/lagoon/jnitest/Calls");
    jmethodID take = env_->GetStaticMethodID(calls, "take", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(calls, take));
    EXPECT_FALSE(env_->ExceptionCheck());
    std::vector<std::string> out;
    for (jsize i = 0; i < env_->GetArrayLength(array); ++i) {
      auto text = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
      EXPECT_FALSE(env_->ExceptionCheck());
      out.push_back(NativeString(env_, text));
      env_->DeleteLocalRef(text);
    }
    env_->DeleteLocalRef(array);
    env_->DeleteLocalRef(calls);
    return out;
  }

  JniDeviceBridge Bridge(std::string authority = kAuthority, std::string player = "org/lagoon/engine/LagoonPlayer") {
    return JniDeviceBridge([] { return RealEnv(); }, JniDeviceSettings{std::move(player), std::move(authority)});
  }

  std::string WriteFile(const std::string& name) {
    const std::filesystem::path path = files_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "picture";
    return path.string();
  }

  JNIEnv* env_ = nullptr;
  ScopedTempDir dir_{"lagoon_jni"};
  std::filesystem::path files_;
  std::filesystem::path cache_;
};

TEST_F(DeviceBridgeTest, PersistentDataPathIsTheCanonicalFilesFolder) {
  JniDeviceBridge bridge = Bridge();
  const Result<std::string> path = Device::persistentDataPath(bridge);
  ASSERT_TRUE(path) << path.Error();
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
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[2], std::string("Intent.setType(") + GetParam().type + ")");
}

INSTANTIATE_TEST_SUITE_P(Extensions, DeviceBridgeMimeTest,
                         ::testing::Values(MimeCase{"PngUpperCase", "SHOT.PNG", "image/png"},
                                           MimeCase{"Jpg", "shot.jpg", "image/jpg"},
                                           MimeCase{"JpegMixedCase", "shot.JpEg", "image/jpeg"},
                                           MimeCase{"Zip", "save.zip", "application/zip"},
                                           MimeCase{"NoExtension", "README", "application/zip"},
                                           MimeCase{"DotInFolderOnly", "v1.2/notes", "application/zip"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DeviceBridgeTest, ExportingAMissingFileReachesNoJava) {
  JniDeviceBridge bridge = Bridge();
  EXPECT_TRUE(Device::ExportFile(bridge, (files_ / "gone.png").string(), true));
  EXPECT_TRUE(Take().empty());
}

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
  bool outside_root;
  bool activity;
  const char* error;      // part of the failure's text
  size_t calls_reached;  // how many calls Java received before the failure
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class DeviceBridgeFailureTest : public DeviceBridgeTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DeviceBridgeFailureTest, ClearsTheExceptionAndReleasesEverything) {
  const FailureCase& c = GetParam();
  if (!c.activity) SetActivity("", "", false);
  std::string path = WriteFile("x.png");
  if (c.outside_root) {
    path = (cache_ / "x.png").string();
    std::ofstream(path) << "picture";
  }
  JniDeviceBridge bridge = Bridge(c.authority, c.player);
  const Status shared = Device::ExportFile(bridge, path, false);
  ASSERT_FALSE(shared);
  EXPECT_NE(shared.Error().find(c.error), std::string::npos) << shared.Error();
  const std::vector<std::string> calls = Take();
  EXPECT_EQ(calls.size(), c.calls_reached);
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
  const std::string path = WriteFile("bad\xff.png");
  JniDeviceBridge bridge = Bridge();
  const Status shared = Device::ExportFile(bridge, path, false);
  ASSERT_FALSE(shared);
  EXPECT_NE(shared.Error().find("not UTF-8"), std::string::npos) << shared.Error();
  EXPECT_TRUE(Take().empty());
}

TEST_F(DeviceBridgeTest, TheOperationsThatNeedNoAndroidReachNoJava) {
  PlatformInfo platform;
  platform.os_description = "Android OS 14.1 / API-34";
  EXPECT_EQ(Device::ImportFile(".zip"), "");
  EXPECT_EQ(Device::LoadPhoto(), "");
  EXPECT_FALSE(Device::IsManufacturerAmazon());
  EXPECT_EQ(Device::OSVersionMajor(platform), 14);
  EXPECT_EQ(Device::OSVersionMinor(platform), 1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(DeviceBridgeTest, AThreadWithoutJavaGetsAClearError) {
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
