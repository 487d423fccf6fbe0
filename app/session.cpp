// A session: the scene with its services, loaded from the assets, and its fixed-step frames.
#include "app/session.h"

#include <cmath>
#include <cstdlib>

#include "engine/data/scene_loader.h"
#include "engine/data/state_dump.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ManagerScript.h"
#include "game/game_components.h"

namespace lagoon {

Result<std::unique_ptr<Session>> Session::Create(const SessionOptions& options) {
  std::unique_ptr<Session> session(new Session());
  if (options.echo_log) session->log_.EchoTo(stderr);
  RegisterEngineComponents(session->registry_);
  RegisterGameComponents(session->registry_);

  session->prefs_ = PrefsStore::Open(options.data_dir / kPrefsFileName, session->log_);
  session->scene_ = std::make_unique<Scene>(session->log_, options.clock.value_or(LocalDateTime::SystemNow()));
  Scene& scene = *session->scene_;
  scene.Rng().Seed(options.seed);
  Services& services = scene.GetServices();
  services.prefs = session->prefs_.get();
  services.ads = &session->ads_;
  services.audio = options.audio != nullptr ? options.audio : &session->audio_;
  session->audio_.SetClock(&scene.Clock().TimeRef());
  if (options.language_code.empty()) {
    services.platform.language_code = SystemLanguageCode();
  } else {
    session->SetDeviceLanguage(options.language_code);
  }
  services.urls = options.urls != nullptr ? options.urls : &session->logged_urls_;
  services.platform.os_description = SystemDescription();
  services.platform.screen_size = options.screen_size;
  services.input = &session->input_;
  // Physics first: colliders join the world as the scene file wakes them.
  session->physics_ = std::make_unique<PhysicsWorld>(scene);
  services.physics = session->physics_.get();
  session->router_ = std::make_unique<PointerRouter>(scene, session->input_);
  Session* raw = session.get();
  scene.SetPhaseHook(FramePhase::Platform, [raw] { raw->input_.BeginFrame(); });
  scene.SetPhaseHook(FramePhase::Physics, [raw] { raw->physics_->Step(raw->scene_->Clock().Delta()); });
  scene.SetPhaseHook(FramePhase::Input, [raw] { raw->router_->Route(); });

  auto templates = std::make_unique<JsonTemplateLibrary>(session->registry_);
  if (Status loaded = templates->LoadFolder(options.assets_dir / "templates"); !loaded) return Fail(loaded.Error());
  scene.SetTemplates(std::move(templates));
  if (Status loaded = LoadSceneFile(scene, session->registry_, options.assets_dir / "scenes" / "main.json");
      !loaded) {
    return Fail(loaded.Error());
  }
  if (!options.more_apps_url.empty()) {
    if (ManagerScript* manager = scene.FindComponent<ManagerScript>()) manager->MoreAppsUrl = options.more_apps_url;
  }
  return session;
}

void Session::SetDeviceLanguage(std::string_view locale) {
  const std::string code = LanguageCodeOfLocale(locale);
  scene_->GetServices().platform.language_code = code.empty() ? "en" : code;
}

Session::~Session() {
  // Objects go first: their OnDestroy may still use the store, the log and the physics world.
  scene_.reset();
  router_.reset();
  physics_.reset();
}

void Session::Press(Vec2 screen) {
  pointer_ = screen;
  input_.PointerDown(screen);
}

void Session::Drag(Vec2 screen) {
  pointer_ = screen;
  input_.PointerMove(screen);
}

void Session::Release() { input_.PointerUp(pointer_); }

std::string Session::Click(std::string_view name) {
  GameObject* target = nullptr;
  for (GameObject* object : scene_->AllObjects()) {
    if (object->Name() == name && object->ActiveInHierarchy() && object->GetComponent<RectTransform>() != nullptr) {
      target = object;
      break;
    }
  }
  if (target == nullptr) return "no active UI object named \"" + std::string(name) + "\"";
  const auto corners = target->GetComponent<RectTransform>()->WorldCorners();
  const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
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
  Press(ScreenPointOf(target->Position()));
  Step();
  Release();
  Step();
  return {};
}

Vec2 Session::ScreenPointOf(Vec3 world) const {
  const Camera* camera = Camera::Main(*scene_);
  return camera != nullptr ? Vec2(camera->WorldToScreenPoint(world)) : Vec2(0.0f);
}

void Session::Step() {
  scene_->Step(kFrameSeconds);
  if (after_frame_) after_frame_();
}

std::string Session::Screenshot(const std::string& file) {
  if (!screenshot_) return "screenshot needs the window (this run is headless)";
  return screenshot_(file);
}

void Session::Frames(int64_t count) {
  for (int64_t i = 0; i < count; ++i) Step();
}

void Session::Wait(double seconds) { Frames(static_cast<int64_t>(std::llround(seconds / kFrameSeconds))); }

std::string Session::Call(std::string_view component_type, std::string_view operation,
                          std::span<const std::string> args) {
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
  nlohmann::ordered_json dump;
  // Microseconds are plenty; more digits only show the float sum of the frame steps.
  dump["game_time"] = std::round(scene_->Clock().Time() * 1e6) / 1e6;
  dump["wall_clock"] = scene_->Wall().Now().ToText();
  DumpRecords(log_, audio_, dump);
  dump["objects"] = DumpObjects(*scene_);
  return dump;
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / "lagoon";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "lagoon";
  }
  return std::filesystem::current_path() / "lagoon-data";
}

std::filesystem::path DefaultAssetsDir(const char* argv0) {
  if (const char* env = std::getenv("LAGOON_ASSETS"); env != nullptr && *env != '\0') return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec && argv0 != nullptr) exe = std::filesystem::absolute(argv0, ec);
  if (!ec) {
    for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"}) {
      if (std::filesystem::exists(candidate / "scenes" / "main.json", ec)) return candidate;
    }
  }
#ifdef LAGOON_SOURCE_ASSETS
  return LAGOON_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

}  // namespace lagoon
