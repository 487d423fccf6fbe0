// The Android device bridge: the storage folders from the current activity, sharing a file
// with an android.intent.action.SEND intent carrying a FileProvider content URI, and the
// Android version from android.os.Build. Every Java object an operation obtains is released
// before it returns, newest first, also when a Java call throws; the exception is cleared
// and comes back as the failure's text.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

#include "engine/platform/device_bridge.h"

namespace lagoon {

struct JniDeviceSettings {
  // The engine's player class, whose static field "currentActivity" holds the activity.
  std::string player_class = "org/lagoon/engine/LagoonPlayer";
  // Must equal the provider's authority in the app's manifest (see docs/android.md).
  std::string file_provider_authority = "org.lagoon.game.fileprovider";
  // The platform's build classes: ID from the first, RELEASE and SDK_INT from the second.
  // Always these on a phone; named here so the tests can hand in broken stand-ins.
  std::string build_class = "android/os/Build";
  std::string build_version_class = "android/os/Build$VERSION";
};

class JniDeviceBridge final : public DeviceBridge {
 public:
  // `env` gives the calling thread's JNI environment (null when it is not attached).
  using EnvSource = std::function<JNIEnv*()>;
  JniDeviceBridge(EnvSource env, JniDeviceSettings settings) : env_(std::move(env)), settings_(std::move(settings)) {}

  Result<std::string> FilesDir() override;
  Result<std::string> CacheDir() override;
  Status ShareFile(const std::string& path, std::string_view mime_type) override;
  // "Android 13. API 33. Build TP1A.220624.014": RELEASE, SDK_INT and ID.
  Result<std::string> OsDescription() override;

 private:
  Result<std::string> ActivityFolder(const char* method);

  EnvSource env_;
  JniDeviceSettings settings_;
};

}  // namespace lagoon
