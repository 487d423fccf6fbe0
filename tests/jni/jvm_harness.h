// The JVM the JNI tests run on: started once in-process (-Xcheck:jni, its output watched
// for warnings) with the stand-in Android classes, the book of local references the bridge
// makes and frees, and the fixture every JNI test starts from.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backends/jni/jni_device_bridge.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {

inline constexpr const char* kAuthority = "org.lagoon.test.fileprovider";

// The process's JVM (a process may make only one); null when it did not start.
JNIEnv* RealEnv();

// The lines of what the JVM printed since the last call that warn of something.
std::string TakeJvmWarnings();

// Local references as the bridge makes and frees them: each free must be of the newest live
// one (reverse order), and none may be left when an operation returns. The JVM's own table
// of functions is swapped for one that books and forwards, so every call still reaches the
// JVM with its own environment (as -Xcheck:jni insists); test helpers turn booking off. The
// JDK's own native code, running inside a Java call, uses the same table: what it does
// there is not the bridge's, so only calls made outside any Java call are booked. The
// classes and static fields looked up are written down too, in order.
struct RefBook {
  bool on = false;
  int java_depth = 0;
  std::vector<jobject> live;
  std::vector<std::string> faults;
  std::vector<std::string> lookups;  // "FindClass android/os/Build", "static RELEASE Ljava/lang/String;"
};
extern RefBook g_refs;

// Swaps the environment's table of functions for the booking one.
void InstallBooking(JNIEnv* env);

// Booking is off while a test helper talks to Java itself.
struct BookingPaused {
  bool was = g_refs.on;
  BookingPaused() { g_refs.on = false; }
  ~BookingPaused() { g_refs.on = was; }
};

// Java strings to and from UTF-8 by the standard library's own conversion, not the bridge's:
// NewStringUTF and GetStringUTFChars speak JNI's modified UTF-8, which writes a character
// outside the Basic Multilingual Plane as two 3-byte halves, not as UTF-8's 4 bytes.
jstring JavaString(JNIEnv* env, const std::string& text);
std::string NativeString(JNIEnv* env, jstring text);

// Each test: the JVM with booking on, an activity over fresh files and cache folders, and at
// its end no reference left, no exception pending and no JVM warning.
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

}  // namespace lagoon
