// Session: one running game: the scene loaded from the assets, the save store, the
// device's services, and a fixed-step frame loop. The headless runner, the scenario
// scripts and the tests all drive the game through it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // the dump's type; json.hpp where it is read

#include "engine/ads/test_ad_network.h"
#include "engine/audio/audio.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/result.h"
#include "engine/input/input.h"
#include "engine/platform/device_profile.h"
#include "engine/platform/url_opener.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_registry.h"

namespace lagoon {

// Held by pointer or named in a signature only: their headers go with the code that uses them.
class DesktopDeviceBridge;
class DeviceBridge;
class PhysicsWorld;
class PointerRouter;
class PrefsStore;
class Scene;
enum class BackClosed;

struct SessionOptions {
  std::filesystem::path assets_dir;
  std::filesystem::path data_dir;
  std::optional<LocalDateTime> clock;  // wall clock start; default: now
  std::string language_code;           // device language; default: the system's
  uint64_t seed = 0;
  Vec2 screen_size{1080.0f, 2340.0f};
  // The device's shape (--device, --safe-area); its numbers are in screen_size pixels.
  const DeviceProfile* device = nullptr;
  std::optional<PixelRect> safe_area;
  bool show_fps = false;               // the frame-rate text starts shown
  bool echo_log = false;               // also print log lines to standard error
  AudioBackend* audio = nullptr;       // the sound device; default: the recording null backend
  // The test ad network: how it answers, after how long; no_ads: it never fills.
  AdFill ad_fill = AdFill::Fill;
  double ad_latency = TestAdNetwork::kDefaultLatencySeconds;
  bool no_ads = false;
  // The device's folders, sharing and OS description (a phone's JNI bridge); default: the
  // desktop's, over data_dir and the cache folder.
  DeviceBridge* bridge = nullptr;
  // Opens a file:// address for the desktop's file manager; unset: a log line says what
  // would have opened.
  std::function<Status(const std::string& url)> open_url;
  UrlOpener* urls = nullptr;           // the browser; default: one that writes the address to the log
  std::string more_apps_url;           // the maker's page of other apps; default: the scene's
};

class Session {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // Loads the scene; the failure names the file, object and field.
  static Result<std::unique_ptr<Session>> Create(const SessionOptions& options);
  ~Session();

  void Step();                          // one fixed frame
  // True when, since the last ask, the game started a timer or heard from the ad network, or
  // something the player set going still moves: a copy of a template (a fish, a toy), a tween
  // that ends by itself (a trick, a reward, a panel), a full-screen ad. The window draws
  // slowly once this has stayed false for a while.
  bool Stirred();
  void Frames(int64_t count);
  void Wait(double seconds);            // as many frames as fit in `seconds`, rounded
  // Calls `operation` of the first component of type `component_type`; "" or the reason.
  std::string Call(std::string_view component_type, std::string_view operation, std::span<const std::string> args);
  nlohmann::ordered_json Dump() const;  // game time, wall clock, log, audio, every object

  // [Pointer] The first touch, as the platform would report it; each takes effect at the
  // next frame.
  void Press(Vec2 screen);
  void Drag(Vec2 screen);
  void Release();
  // The same from a window: the pointer lifted at `screen`, or taken away by the system.
  void ReleaseAt(Vec2 screen);
  void CancelPointer();
  // Presses and releases on the centre of the first active UI object named `name`, one frame
  // each; "" or the reason it could not (no such object).
  std::string Click(std::string_view name);
  // The back key: closes the innermost panel or sub-menu open, now; what it closed.
  BackClosed Back();
  // Presses and releases on the screen point of the first active object named `name` (its
  // world position), one frame each; "" or the reason it could not (no such object).
  std::string Tap(std::string_view name);
  // [Ads] The test network's settings mid-run, and the full-screen ad on the screen: watched
  // to its end (then closed, as a player would) or closed now; each runs one more frame so
  // the close reaches the game. "" or the reason (no ad showing, a run without ads).
  std::string SetAdFill(AdFill fill);
  std::string SetAdLatency(double seconds);
  std::string WatchAd();
  std::string CloseAd();
  TestAdNetwork& Ads() { return ads_; }
  // Where a world point appears on the screen, in pixels.
  Vec2 ScreenPointOf(Vec3 world) const;

  // [Window] What runs after every frame (draw and present), and how a picture is taken;
  // headless runs have neither.
  void SetAfterFrame(std::function<void()> after_frame) { after_frame_ = std::move(after_frame); }
  void SetScreenshot(std::function<std::string(const std::string& file)> screenshot) {
    screenshot_ = std::move(screenshot);
  }
  // Writes a PNG of the current frame; "" or the reason it could not.
  std::string Screenshot(const std::string& file);
  // Photo mode's shot (the camera button's operation); "" or why there is none to take.
  std::string TakePhoto();

  // The screen changed size (a window resized): the device's shape follows it.
  void SetScreenSize(Vec2 screen_size);
  // Shows or hides the frame-rate text (F3, --fps); false when the scene has none.
  bool ShowFps(bool shown);
  bool FpsShown() const;
  // The paths of the UI objects shown on screen that reach under a cut-out of the screen
  // or past its rounded corners; empty when the fit is right.
  std::vector<std::string> UiUnderCutouts() const;
  // Each pair of shown controls (buttons, and texts a player reads) that lie over each other,
  // as "PATH and PATH"; a label inside its own button is no overlap.
  std::vector<std::string> OverlappingControls() const;

  Scene& GetScene() { return *scene_; }
  const Scene& GetScene() const { return *scene_; }
  Log& GetLog() { return log_; }
  PrefsStore& Prefs() { return *prefs_; }
  const ComponentRegistry& Registry() const { return registry_; }
  NullAudioBackend& Audio() { return audio_; }
  Input& GetInput() { return input_; }
  PhysicsWorld& Physics() { return *physics_; }
  // The device's language changes, as when the user changes the phone's setting; `locale`
  // as the system would name it ("ja", "ja_JP.UTF-8", "ja-JP").
  void SetDeviceLanguage(std::string_view locale);

 private:
  Session() = default;

  Log log_;
  LoggingUrlOpener logged_urls_{log_};
  ComponentRegistry registry_;
  std::unique_ptr<PrefsStore> prefs_;
  TestAdNetwork ads_;
  bool no_ads_ = false;
  NullAudioBackend audio_;
  NullRenderer null_renderer_;
  NullImageCodec null_images_;
  std::unique_ptr<DesktopDeviceBridge> device_;
  Input input_;
  Vec2 pointer_{0.0f};
  ScreenShape screen_shape_;
  std::function<void()> after_frame_;
  std::function<std::string(const std::string&)> screenshot_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<PointerRouter> router_;
  uint64_t timers_seen_ = 0;     // what Stirred() last saw of the timers made and ad events heard
  uint64_t ad_events_seen_ = 0;
};

// $XDG_DATA_HOME/lagoon, or ~/.local/share/lagoon; an error without an absolute home folder.
// Where XDG does not apply, what `platform_folder` names (SDL's preference path).
using PlatformFolder = std::function<std::optional<std::filesystem::path>()>;
Result<std::filesystem::path> DefaultDataDir(const PlatformFolder& platform_folder = {});

// The assets folder: LAGOON_ASSETS, next to the executable, ../share/lagoon from it, the
// install prefix's, or the source tree's.
std::filesystem::path DefaultAssetsDir(const char* argv0);

}  // namespace lagoon
