// GlRenderer: the OpenGL 3.3 core backend. A frame: sky and opaque meshes into an offscreen
// target whose depth is a texture; then the water and the particles on top, both shaded by
// how much scene lies behind them; the world sprites over those, depth-tested against the
// opaque meshes; the picture is copied to the window; then the UI.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

#include "engine/base/vec.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/particle_sim.h"
#include "engine/render/gl/ui_pass.h"
#include "engine/render/gl/world_sprite_pass.h"
#include "engine/render/renderer.h"
#include "engine/scene/handle.h"

namespace lagoon {

class GameObject;
class MeshLibrary;
class MeshRenderer;
class ParticleLook;
class SpriteRenderer;

class GlRenderer final : public Renderer {
 public:
  GlRenderer() = default;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer() override;

  // Uploads every mesh of `meshes` (which need not outlive the renderer) and builds the shaders.
  Status Init(const std::filesystem::path& assets_dir, const MeshLibrary& meshes, Log& log);

  void Resize(int width, int height) override;
  void SetFrame(const PlayFrame& frame) override { play_frame_ = frame; }
  void SetSamples(int samples) override;
  void Render(Scene& scene) override;
  int DrawCalls() const override { return draw_calls_; }
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

 private:
  struct GpuMesh {
    std::string name;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
    float z_back = 0.0f, z_front = 0.0f;
  };
  struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const GpuMesh* mesh = nullptr;
  };
  struct ParticleTrack {
    ObjectId id;
    double started = 0.0;
    uint64_t seen_frame = 0;
  };
  struct ParticleItem {
    const ParticleLook* look = nullptr;
    Vec3 origin{0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    float age = 0.0f;
  };

  Status BuildMeshes(const MeshLibrary& library);
  PlayFrame ActiveFrame() const;  // the frame set, or all of the drawable
  bool EnsureTarget(int width, int height);
  void Collect(GameObject& object, double now);
  const GpuMesh* FindMesh(std::string_view name) const;
  void DrawMesh(const DrawItem& item, GLint model_location);
  void DrawParticles();

  Log* log_ = nullptr;
  UiPass ui_;
  WorldSpritePass world_sprites_;
  int width_ = 0, height_ = 0;
  PlayFrame play_frame_;
  int target_width_ = 0, target_height_ = 0;
  bool target_ok_ = false;  // the offscreen target of that size is complete
  int draw_calls_ = 0;
  bool has_frame_ = false;
  uint64_t frame_ = 0;

  GlProgram lit_, water_, sky_, particles_;
  GLint lit_model_ = -1, lit_deform_ = -1, lit_color_ = -1, lit_unlit_ = -1;
  GLint water_model_ = -1, water_color_ = -1;
  GLuint frame_ubo_ = 0;
  GLuint empty_vao_ = 0;  // for the sky's generated triangle
  GLuint fbo_ = 0, overlay_fbo_ = 0, color_texture_ = 0, depth_texture_ = 0;
  // Multisampling: the opaque pass draws here and is resolved into fbo_; samples_ is 0 where
  // the driver offers none (or the target would not complete), and the pass draws into fbo_.
  int samples_ = 0;
  int max_samples_ = 0;       // what the driver offers
  bool software_gl_ = false;  // a CPU rasteriser, where multisampling triples a frame's cost
  GLuint msaa_fbo_ = 0, msaa_color_ = 0, msaa_depth_ = 0;
  GLuint particle_vao_ = 0, particle_vbo_ = 0;

  std::vector<GpuMesh> meshes_;
  std::vector<DrawItem> opaque_, water_items_;
  std::vector<ParticleItem> particle_items_;
  std::vector<const SpriteRenderer*> sprite_items_;
  std::vector<ParticleTrack> tracks_;
  std::vector<ParticleInstance> instances_;
  std::vector<std::string> warned_meshes_;  // unknown mesh names already logged
  std::vector<uint8_t> row_;                // scratch for flipping read-back rows
};

}  // namespace lagoon
