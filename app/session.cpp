// A session: the scene with its services, loaded from the assets, and its fixed-step frames.
#include "app/session.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "app/screen_clearance.h"
#include "engine/ads/ad_layout.h"
#include "engine/data/scene_loader.h"
#include "engine/data/state_dump.h"
#include "engine/input/pointer_router.h"
#include "engine/physics/physics.h"
#include "engine/platform/device_bridge.h"
#include "engine/platform/home_folder.h"
#include "engine/platform/user_dirs.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/register.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/hide_behind_panels.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/core/ManagerScript.h"
#include "game/game_components.h"
#include "game/ui/BackKey.h"
#include "game/util/FpsDisplayScript.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

namespace {

// Every template a component of the scene clones is there: without it a throw would do
// nothing, silently, long after the launch.
Status CheckTemplates(const Scene& scene, const ComponentRegistry& registry, const JsonTemplateLibrary& library,
                      const std::filesystem::path& folder) {
  // Only types that declare templates and have a component in the scene count, so an unused type
  // may lack its files. The first missing template ends the check with the path it should have.
  for (const auto& [name, type] : registry.Types()) {
    if (type.templates.empty() || scene.FindComponent(name) == nullptr) continue;
    for (const std::string& wanted : type.templates) {
      if (library.Has(wanted)) continue;
      return Fail((folder / (wanted + ".json")).string() + ": missing: " + name + " clones the template \"" +
                  wanted + "\"");
    }
  }
  return {};
}

}  // namespace

// Builds in a fixed order: services are hung on the scene first, then templates and the scene file
// are loaded, because components may use both as they wake. Any failed load returns its reason,
// and the half-built session is destroyed with the pointer.
Result<std::unique_ptr<Session>> Session::Create(const SessionOptions& options) {
  std::unique_ptr<Session> session(new Session());
  if (options.echo_log) session->log_.EchoTo(stderr);
  RegisterEngineComponents(session->registry_);
  RegisterGameComponents(session->registry_);

  session->prefs_ = PrefsStore::Open(options.data_dir / kPrefsFileName, session->log_);
  // Without a given start, the system's instant itself: one local time can name two of them.
  session->scene_ = options.clock ? std::make_unique<Scene>(session->log_, *options.clock)
                                  : std::make_unique<Scene>(session->log_);
  Scene& scene = *session->scene_;
  scene.Rng().Seed(options.seed);
  Services& services = scene.GetServices();
  services.prefs = session->prefs_.get();
  services.ads = &session->ads_;
  session->no_ads_ = options.no_ads;
  // no_ads wins over the requested fill, and the flag is kept so that SetAdFill can refuse a later
  // change.
  session->ads_.SetFill(options.no_ads ? AdFill::NoFill : options.ad_fill);
  session->ads_.SetLatency(options.ad_latency);
  services.audio = options.audio != nullptr ? options.audio : &session->audio_;
  session->audio_.SetClock(&scene.Clock().TimeRef());
  if (options.language_code.empty()) {
    services.platform.language_code = SystemLanguageCode();
  } else {
    session->SetDeviceLanguage(options.language_code);
  }
  services.urls = options.urls != nullptr ? options.urls : &session->logged_urls_;
  // Kept so that SetScreenSize can apply the same device and safe area to another window size.
  session->screen_shape_ = ScreenShape{options.device, options.safe_area, options.screen_size};
  ApplyScreenShape(session->screen_shape_, options.screen_size, services.platform);
  services.input = &session->input_;
  services.renderer = &session->null_renderer_;
  services.images = &session->null_images_;
  if (options.bridge != nullptr) {
    services.device = options.bridge;
  } else {
    DesktopDeviceBridge::OpenUrl open_url = options.open_url;
    if (!open_url) {
      Log* log = &session->log_;
      open_url = [log](const std::string& url) {
        log->Write("device: no desktop here to open " + url);
        return Status();
      };
    }
    session->device_ = std::make_unique<DesktopDeviceBridge>(options.data_dir, DefaultCacheDir(), std::move(open_url));
    services.device = session->device_.get();
  }
  // Has to come after the bridge is chosen, as it asks that bridge.
  services.platform.os_description = DeviceOsDescription(services.device, session->log_);
  // Physics first: colliders join the world as the scene file wakes them.
  session->physics_ = std::make_unique<PhysicsWorld>(scene);
  services.physics = session->physics_.get();
  session->router_ = std::make_unique<PointerRouter>(scene, session->input_);
  // The hooks hold a plain pointer. It stays good when the unique_ptr is returned, as the Session
  // itself does not move, and the scene holding the hooks belongs to that session.
  Session* raw = session.get();
  scene.SetPhaseHook(FramePhase::Platform, [raw] {
    // Input starts its frame first. The ad network is then brought up to the present game time
    // before its events go out, so an answer that falls due now arrives in this frame.
    raw->input_.BeginFrame();
    // The ad network's answers reach the game here, on the main thread, once a frame.
    raw->ads_.Advance(raw->scene_->Clock().Time());
    raw->ads_.DeliverEvents();
  });
  scene.SetPhaseHook(FramePhase::Physics, [raw] { raw->physics_->Step(raw->scene_->Clock().Delta()); });
  scene.SetPhaseHook(FramePhase::Input, [raw] { raw->router_->Route(); });

  const std::filesystem::path templates_dir = options.assets_dir / "templates";
  auto templates = std::make_unique<JsonTemplateLibrary>(session->registry_);
  if (Status loaded = templates->LoadFolder(templates_dir); !loaded) return Fail(loaded.Error());
  // Moving the unique_ptr below hands over ownership but leaves the library where it is, so this
  // reference still serves CheckTemplates after the scene has loaded.
  const JsonTemplateLibrary& library = *templates;
  scene.SetTemplates(std::move(templates));
  if (Status loaded = LoadSceneFile(scene, session->registry_, options.assets_dir / "scenes" / "main.json");
      !loaded) {
    return Fail(loaded.Error());
  }
  // Needs the loaded scene, since it asks which components are there.
  if (Status complete = CheckTemplates(scene, session->registry_, library, templates_dir); !complete) {
    return Fail(complete.Error());
  }
  // Can only switch the counter on; without the option it stays as the scene file has it. A scene
  // without a counter is no error.
  if (options.show_fps) session->ShowFps(true);
  if (!options.more_apps_url.empty()) {
    if (ManagerScript* manager = scene.FindComponent<ManagerScript>()) manager->MoreAppsUrl = options.more_apps_url;
  }
  return session;
}

// Takes the same way as `call PhotoScript.TakePhoto` in a script, with the same reasons on
// failure.
std::string Session::TakePhoto() { return Call("PhotoScript", "TakePhoto", {}); }

void Session::SetDeviceLanguage(std::string_view locale) {
  const std::string code = LanguageCodeOfLocale(locale);
  // A locale that yields no code falls back to English, so the platform's language is not left
  // empty here.
  scene_->GetServices().platform.language_code = code.empty() ? "en" : code;
}

Session::~Session() {
  // Objects go first: their OnDestroy may still use the store, the log and the physics world.
  scene_.reset();
  router_.reset();
  physics_.reset();
}

// A full-screen test ad lies over the game: the presses on it are its own.
void Session::SetScreenSize(Vec2 screen_size) {
  ApplyScreenShape(screen_shape_, screen_size, scene_->GetServices().platform);
}

namespace {

// Does not ask whether the object is active: ShowFps has to find the counter while it is hidden.
GameObject* FpsObject(const Scene& scene) {
  for (GameObject* object : scene.AllObjects()) {
    if (object->GetComponent<FpsDisplayScript>() != nullptr) return object;
  }
  return nullptr;
}

// Something of it is drawn: an image that is not see-through, a text that says something.
bool ShowsSomething(const GameObject& object) {
  // color.w is the opacity. A fully transparent image does not settle the matter: the object may
  // still show a text.
  if (const auto* image = object.GetComponent<Image>(); image != nullptr && image->Enabled() && image->color.w > 0.0f) {
    return true;
  }
  const auto* text = object.GetComponent<Text>();
  return text != nullptr && text->Enabled() && !text->text.empty();
}

// Turned away from upright: its sides no longer run along the screen's.
bool Turned(const std::array<Vec3, 4>& corners) {
  // Corners 0 and 1 are the ends of one side, which runs straight up when the object is upright.
  // The sideways part is held against the length: a 100-pixel side may lean 0.01 pixels. A half
  // turn does not count as turned, and neither does a side of no length.
  const Vec2 up = Vec2(corners[1] - corners[0]);
  return std::abs(up.x) > 1e-4f * glm::length(up);
}

}  // namespace

// Passes over what the player cannot see: inactive objects, ones that draw nothing and ones hidden
// behind a panel. The rest are measured in screen pixels and reported by path.
std::vector<std::string> Session::UiUnderCutouts() const {
  const PlatformInfo& platform = scene_->GetServices().platform;
  std::vector<std::string> under;
  for (const GameObject* object : scene_->AllObjects()) {
    const auto* rect = object->GetComponent<RectTransform>();
    if (rect == nullptr || !object->ActiveInHierarchy() || !ShowsSomething(*object) || HiddenBehindPanel(*object)) {
      continue;
    }
    const auto corners = rect->WorldCorners();
    UiFootprint footprint;
    for (size_t i = 0; i < corners.size(); ++i) footprint.corners[i] = Vec2(corners[i]);
    // Makes ClearOfScreenShape measure the circle inside the rectangle instead of its four
    // corners.
    footprint.round = Turned(corners);
    if (!ClearOfScreenShape(footprint, platform)) under.push_back(object->Path());
  }
  return under;
}

namespace {

// A control: a button that is drawn, or a text that says something.
bool IsControl(const GameObject& object) {
  // A button that draws nothing is no control by itself, but a text with words in it counts with
  // or without a button.
  const auto* button = object.GetComponent<Button>();
  if (button != nullptr && button->Enabled() && ShowsSomething(object)) return true;
  const auto* text = object.GetComponent<Text>();
  return text != nullptr && text->Enabled() && !text->text.empty();
}

// An upright box around the four corners: for a turned control it is larger than what is drawn. A
// corner that is not finite gives an empty rectangle.
PixelRect BoundsOf(const RectTransform& rect) {
  UiFootprint footprint;
  const auto corners = rect.WorldCorners();
  for (size_t i = 0; i < corners.size(); ++i) footprint.corners[i] = Vec2(corners[i]);
  return FootprintBounds(footprint);
}

// What of the object shows: its bounds cut to every scroll view's viewport above it.
PixelRect ShownBounds(const GameObject& object, const RectTransform& rect) {
  // Walks from the parent to the root and cuts at each view on the way, so nested views cut one
  // after another. A control from 0 to 100 in a viewport from 60 to 200 keeps 60 to 100. Once
  // empty, the rectangle stays empty.
  PixelRect shown = BoundsOf(rect);
  for (const GameObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
    const auto* scroll = at->GetComponent<ScrollView>();
    // A view that is switched off or has no viewport cuts nothing.
    const RectTransform* port = scroll != nullptr && scroll->Enabled() ? scroll->Viewport() : nullptr;
    if (port != nullptr) shown = ClipRect(shown, BoundsOf(*port));
  }
  return shown;
}

// Starts at the parent, so an object is not its own ancestor.
bool IsAncestor(const GameObject& ancestor, const GameObject& object) {
  for (const GameObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> Session::OverlappingControls() const {
  struct Shown {
    const GameObject* object;
    PixelRect bounds;
  };
  std::vector<Shown> controls;
  for (const GameObject* object : scene_->AllObjects()) {
    const auto* rect = object->GetComponent<RectTransform>();
    if (rect == nullptr || !object->ActiveInHierarchy() || !IsControl(*object) || HiddenBehindPanel(*object)) continue;
    const PixelRect bounds = ShownBounds(*object, *rect);
    // A control scrolled wholly out of its view has nothing left to overlap.
    if (bounds.width > 0.0f && bounds.height > 0.0f) controls.push_back({object, bounds});
  }
  std::vector<std::string> pairs;
  for (size_t i = 0; i < controls.size(); ++i) {
    // Starting behind i compares each pair once and no control with itself: 4 controls make 6
    // comparisons.
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const GameObject& a = *controls[i].object;
      const GameObject& b = *controls[j].object;
      // A label is meant to lie on its own button, so a parent and anything below it are not held
      // against each other.
      if (IsAncestor(a, b) || IsAncestor(b, a) || !RectsOverlap(controls[i].bounds, controls[j].bounds)) continue;
      pairs.push_back(a.Path() + " and " + b.Path());
    }
  }
  return pairs;
}

bool Session::ShowFps(bool shown) {
  GameObject* object = FpsObject(*scene_);
  if (object == nullptr) return false;
  // Sets only the object's own flag. Under an inactive parent it stays unseen, which is why
  // FpsShown asks for the whole hierarchy.
  object->SetActive(shown);
  return true;
}

bool Session::FpsShown() const {
  const GameObject* object = FpsObject(*scene_);
  return object != nullptr && object->ActiveInHierarchy();
}

// The ad network is offered the press first, and what it takes never reaches the game's input. The
// point is stored before that, so Release ends where the pointer last was whoever took the press.
void Session::Press(Vec2 screen) {
  pointer_ = screen;
  if (ads_.TakePointer(AdPointer::Down, screen, AdScreenOf(scene_->GetServices().platform))) return;
  input_.PointerDown(screen);
}

void Session::Drag(Vec2 screen) {
  pointer_ = screen;
  if (ads_.TakePointer(AdPointer::Move, screen, AdScreenOf(scene_->GetServices().platform))) return;
  input_.PointerMove(screen);
}

void Session::Release() { ReleaseAt(pointer_); }

void Session::ReleaseAt(Vec2 screen) {
  pointer_ = screen;
  if (ads_.TakePointer(AdPointer::Up, screen, AdScreenOf(scene_->GetServices().platform))) return;
  input_.PointerUp(screen);
}

void Session::CancelPointer() {
  // A cancel brings no point of its own; the ad is told the last known one.
  if (ads_.TakePointer(AdPointer::Cancel, pointer_, AdScreenOf(scene_->GetServices().platform))) return;
  input_.PointerCancel();
}

std::string Session::SetAdFill(AdFill fill) {
  // Without this a script could bring ads back into a run started without them.
  if (no_ads_) return "ads: this run has no ads (--no-ads)";
  ads_.SetFill(fill);
  return {};
}

std::string Session::SetAdLatency(double seconds) {
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(seconds >= 0.0 && seconds <= TestAdNetwork::kMaxLatencySeconds)) {
    return "ads latency takes 0 to " + std::to_string(static_cast<int>(TestAdNetwork::kMaxLatencySeconds)) + " seconds";
  }
  ads_.SetLatency(seconds);
  return {};
}

std::string Session::WatchAd() {
  if (!ads_.ShowingAd()) return "ad watch: no ad is showing";
  // A countdown lasts a few seconds; the bound only guards against one that never ends.
  const auto limit = static_cast<int64_t>(std::ceil(TestAdNetwork::kVideoSeconds / kFrameSeconds)) + 2;
  for (int64_t frame = 0; frame < limit; ++frame) {
    // Asked again each frame, because a step can shorten the countdown or take the ad away.
    const std::optional<TestAdNetwork::Showing> showing = ads_.ShowingAd();
    if (!showing || showing->remaining_seconds <= 0.0) break;
    Step();
  }
  // The extra frame lets the Platform hook hand the closing to the game before the next command.
  // It is skipped when the ad has already gone.
  if (ads_.CloseShowing()) Step();
  return {};
}

std::string Session::CloseAd() {
  if (!ads_.CloseShowing()) return "ad close: no ad is showing";
  Step();
  return {};
}

std::string Session::Click(std::string_view name) {
  GameObject* target = nullptr;
  // Takes the first match in the scene's order; inactive objects of the same name and ones without
  // a RectTransform are passed over.
  for (GameObject* object : scene_->AllObjects()) {
    if (object->Name() == name && object->ActiveInHierarchy() && object->GetComponent<RectTransform>() != nullptr) {
      target = object;
      break;
    }
  }
  if (target == nullptr) return "no active UI object named \"" + std::string(name) + "\"";
  const auto corners = target->GetComponent<RectTransform>()->WorldCorners();
  // Corners 0 and 2 lie opposite each other, so their midpoint is the centre even of a turned
  // rectangle.
  const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
  // Goes to the screen point, not to the object: an ad or a control lying over it gets the press
  // instead. The empty result therefore says only that the object was found.
  Press(Vec2(centre));
  Step();
  Release();
  Step();
  return {};
}

std::string Session::Tap(std::string_view name) {
  const GameObject* target = nullptr;
  for (const GameObject* object : scene_->AllObjects()) {
    if (object->Name() == name && object->ActiveInHierarchy()) {
      target = object;
      break;
    }
  }
  if (target == nullptr) return "no active object named \"" + std::string(name) + "\"";
  // Needs no RectTransform, only a position. Release reuses the stored point, so an object that
  // moves during the frame is not followed.
  Press(ScreenPointOf(target->Position()));
  Step();
  Release();
  Step();
  return {};
}

Vec2 Session::ScreenPointOf(Vec3 world) const {
  const Camera* camera = Camera::Main(*scene_);
  // Without a main camera the answer is the screen's origin, not an error.
  return camera != nullptr ? Vec2(camera->WorldToScreenPoint(world)) : Vec2(0.0f);
}

// Frames, Wait, the gestures and the ad commands all advance through here, so the after-frame
// callback, when set, sees each of their frames.
void Session::Step() {
  scene_->Step(kFrameSeconds);
  if (after_frame_) after_frame_();
}

std::string Session::Screenshot(const std::string& file) {
  if (!screenshot_) return "screenshot needs the window (this run is headless)";
  return screenshot_(file);
}

// Tells whether something happened since the last call or is still going on. Calling it uses up
// the news: the counts are compared first and then stored, so a second call right after sees only
// what still lasts.
bool Session::Stirred() {
  const uint64_t timers = scene_->Timers().MadeCount();
  const uint64_t ad_events = ads_.DeliveredCount();
  const bool news = timers != timers_seen_ || ad_events != ad_events_seen_;
  timers_seen_ = timers;
  ad_events_seen_ = ad_events;
  return news || scene_->LiveCopies() > 0 || scene_->Tweens().EndingCount() > 0 || ads_.ShowingAd().has_value();
}

void Session::Frames(int64_t count) {
  for (int64_t i = 0; i < count; ++i) Step();
}

// Rounds to the nearest whole frame: at 60 frames a second 0.02 seconds is 1.2 frames and runs 1,
// and 0.005 seconds runs none.
void Session::Wait(double seconds) { Frames(static_cast<int64_t>(std::llround(seconds / kFrameSeconds))); }

BackClosed Session::Back() { return CloseInnermost(*scene_); }

std::string Session::Call(std::string_view component_type, std::string_view operation,
                          std::span<const std::string> args) {
  // Repeats the lookups a script's check has made, because callers such as TakePhoto come here
  // without one. The presence of the component is tested here alone.
  const ComponentType* type = registry_.Find(component_type);
  if (type == nullptr) return "unknown component type \"" + std::string(component_type) + "\"";
  auto it = type->operations.find(operation);
  if (it == type->operations.end()) {
    return std::string(component_type) + " has no operation \"" + std::string(operation) + "\"";
  }
  Component* component = scene_->FindComponent(component_type);
  if (component == nullptr) return "no " + std::string(component_type) + " in the scene";
  return it->second.call(*component, args);
}

nlohmann::ordered_json Session::Dump() const {
  // The ordered type keeps keys as they are put in, so moving a statement below changes the order
  // of the dump.
  nlohmann::ordered_json dump;
  // Microseconds are plenty; more digits only show the float sum of the frame steps.
  dump["game_time"] = std::round(scene_->Clock().Time() * 1e6) / 1e6;
  dump["wall_clock"] = scene_->Wall().Now().ToText();
  DumpRecords(log_, audio_, dump);
  dump["objects"] = DumpObjects(*scene_);
  return dump;
}

Result<std::filesystem::path> DefaultDataDir(const PlatformFolder& platform_folder) {
  Result<std::filesystem::path> folder = DataFolder(platform_folder);
  if (!folder) return Fail(folder.Error() + "; give one with --data-dir");
  return folder;
}

std::filesystem::path DefaultAssetsDir(const char* argv0) {
  // The environment comes first and is taken unchecked; an empty value counts as not set.
  if (const char* env = std::getenv("LAGOON_ASSETS"); env != nullptr && *env != '\0') return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read, the program's own first argument stands in. A success clears
  // `ec`; with no argument it stays set and the search beside the binary is skipped.
  if (ec && argv0 != nullptr) exe = std::filesystem::absolute(argv0, ec);
  if (!ec) {
    // Next to a copied binary, beside the build folder, or an installed tree moved elsewhere.
    const std::filesystem::path bin = exe.parent_path();
    // For a binary in /opt/x/bin these are /opt/x/bin/assets, /opt/x/assets and
    // /opt/x/share/lagoon, in that order. The scene file is the proof, so an unrelated folder
    // named assets is not taken.
    for (const auto& candidate : {bin / "assets", bin.parent_path() / "assets", bin.parent_path() / "share" / "lagoon"}) {
      if (std::filesystem::exists(candidate / "scenes" / "main.json", ec)) return candidate;
    }
  }
#ifdef LAGOON_INSTALLED_ASSETS
  // The built-in install path must hold the scene too; otherwise the last fallback below is
  // returned without a look.
  if (std::filesystem::exists(std::filesystem::path(LAGOON_INSTALLED_ASSETS) / "scenes" / "main.json", ec)) {
    return LAGOON_INSTALLED_ASSETS;
  }
#endif
#ifdef LAGOON_SOURCE_ASSETS
  return LAGOON_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

}  // namespace lagoon
