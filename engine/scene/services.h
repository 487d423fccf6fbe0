// Services a scene's components reach beyond the scene itself: the save store, the
// device, the ads SDK. The application fills them in before the scene starts; the scene
// core only names them, their modules define them.
#pragma once

#include "engine/base/platform_info.h"

namespace lagoon {

class AdsSdk;
class AudioBackend;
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
};

}  // namespace lagoon
