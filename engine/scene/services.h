// Services a scene's components reach beyond the scene itself: the save store, the
// device, the ads SDK. The application fills them in before the scene starts; the scene
// core only names them, their modules define them.
#pragma once

#include <functional>

#include "engine/base/platform_info.h"

namespace lagoon {

class AdsSdk;
class AudioBackend;
class DeviceBridge;
class ImageCodec;
class Renderer;
class Input;
class PhysicsWorld;
class PrefsStore;
class UrlOpener;

struct Services {
  PrefsStore* prefs = nullptr;
  AdsSdk* ads = nullptr;
  AudioBackend* audio = nullptr;
  Input* input = nullptr;
  PhysicsWorld* physics = nullptr;
  UrlOpener* urls = nullptr;  // the system's browser
  PlatformInfo platform;
  // Seconds of real time since the application started; unset in headless runs.
  std::function<double()> real_time;
  Renderer* renderer = nullptr;      // what draws the scene; the null one headless
  ImageCodec* images = nullptr;      // PNG and JPEG files
  DeviceBridge* device = nullptr;    // storage folders and sharing a file
};

}  // namespace lagoon
