/*
 * Fills a WindowBackends with functions that make the SDL sound, image codec and GL renderer or
 * ask SDL about the system; UseSdlBackends itself creates none of them, since each is made when
 * its function is called.
 */
#include "app/sdl_backends.h"

#include <filesystem>
#include <string>

#include "engine/backends/sdl/sdl_display.h"
#include "engine/backends/sdl/sdl_image_codec.h"
#include "engine/backends/sdl/sdl_locale.h"
#include "engine/backends/sdl/sdl_mixer_backend.h"
#include "engine/backends/sdl/sdl_open_url.h"
#include "engine/mesh/mesh_library.h"
#include "engine/render/renderer.h"
#include "game/game_meshes.h"

namespace lagoon {

void UseSdlBackends(WindowBackends& backends) {
  backends.open_audio = [](const std::filesystem::path& assets_dir, Log& log) {
    return CreateSdlMixerBackend(assets_dir, log);
  };
  backends.create_renderer = [](const std::filesystem::path& assets_dir, Log& log) {
    MeshLibrary meshes;  // uploaded by the renderer as it starts; needed no longer
    // Both sets must be in before CreateGlRenderer, which is handed the finished library.
    RegisterEngineMeshes(meshes);
    RegisterGameMeshes(meshes);
    return CreateGlRenderer(assets_dir, meshes, log);
  };
  backends.create_image_codec = [] { return CreateSdlImageCodec(); };
  backends.open_url = [](const std::string& url) { return SdlOpenUrl(url); };
  backends.display_dpi = [] { return SdlDisplayDpi(); };
  backends.device_language = SdlPreferredLanguageCode;
}

}  // namespace lagoon
