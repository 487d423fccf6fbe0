// GlRenderer: the OpenGL backend, on a 3.3 core or an ES 3.0 context. A frame: sky and
// opaque meshes (one instanced call per mesh and level of detail, see GlMeshStore) into an
// offscreen target whose depth is a texture; then the water and the particles on top, both
// shaded by how much scene lies behind them; the world sprites over those, depth-tested against the
// opaque meshes; the picture is copied to the window (its edges smoothed there when nothing
// multisamples them); then the UI, in the play frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

#include "engine/backends/gl/ad_view_pass.h"
#include "engine/backends/gl/cutout_pass.h"
#include "engine/backends/gl/edge_smooth_pass.h"
#include "engine/backends/gl/gl_program.h"
#include "engine/backends/gl/mesh_store.h"
#include "engine/backends/gl/opaque_pass.h"
#include "engine/backends/gl/particle_sim.h"
#include "engine/backends/gl/sky_pass.h"
#include "engine/backends/gl/ui_pass.h"
#include "engine/backends/gl/water_pass.h"
#include "engine/backends/gl/world_sprite_pass.h"
#include "engine/base/vec.h"
#include "engine/render/renderer.h"
#include "engine/scene/handle.h"

namespace lagoon {

class GameObject;
class MeshLibrary;
class MeshRenderer;
class ParticleLook;
class SpriteRenderer;
struct FrameBlock;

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
  void SetEdgeSmoothing(bool on) override { smoothing_allowed_ = on; }
  // Whether the next frame's edges are smoothed after drawing (no multisampling to do it).
  bool SmoothsEdges() const { return WantsEdgeSmoothing(samples_, smoothing_allowed_); }
  void Render(Scene& scene) override;
  int DrawCalls() const override { return draw_calls_; }
  int64_t Triangles() const override { return triangles_; }
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
  Result<RenderTargetId> CreateRenderTarget(int width, int height) override;
  void DestroyRenderTarget(RenderTargetId target) override;
  void SetActiveTarget(RenderTargetId target) override;
  RenderTargetId ActiveTarget() const override { return active_; }
  void RenderSceneOnly(Scene& scene) override;
  Result<Texture> ReadActiveTarget(PixelFormat format) override;

 private:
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

  struct OffscreenTarget {
    RenderTargetId id = RenderTargetId::Window;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  const OffscreenTarget* FindTarget(RenderTargetId id) const;
  GLuint OutputFramebuffer() const;  // the active target's, 0 for the window
  PlayFrame ActiveFrame() const;  // the frame set, or all of the drawable
  bool EnsureTarget(int width, int height);
  void Collect(GameObject& object, double now);
  void DrawScene(const FrameBlock& block);  // the scene's passes into the offscreen target
  void PresentScene();                      // the offscreen picture onto the output
  void DrawParticles();

  Log* log_ = nullptr;
  UiPass ui_;
  AdViewPass ad_views_;
  CutoutPass cutouts_;
  EdgeSmoothPass edges_;
  bool smoothing_allowed_ = true;
  WorldSpritePass world_sprites_;
  int width_ = 0, height_ = 0;
  PlayFrame play_frame_;
  int target_width_ = 0, target_height_ = 0;
  bool target_ok_ = false;  // the offscreen target of that size is complete
  int draw_calls_ = 0;
  int64_t triangles_ = 0;
  bool has_frame_ = false;
  uint64_t frame_ = 0;

  OpaquePass opaque_;
  SkyPass sky_;
  WaterPass water_;
  GlProgram particles_, copy_;
  GLint copy_origin_ = -1;
  GLuint frame_ubo_ = 0;
  GLuint empty_vao_ = 0;  // for the generated full-screen triangle
  GLuint fbo_ = 0, overlay_fbo_ = 0, color_texture_ = 0, depth_texture_ = 0;
  // Multisampling: the opaque pass draws here and is resolved into fbo_; samples_ is 0 where
  // the driver offers none (or the target would not complete), and the pass draws into fbo_.
  int samples_ = 0;
  int max_samples_ = 0;       // what the driver offers
  bool software_gl_ = false;  // a CPU rasteriser, where multisampling triples a frame's cost
  bool desktop_gl_ = true;    // false on an ES context
  GLuint msaa_fbo_ = 0, msaa_color_ = 0, msaa_depth_ = 0;
  GLuint particle_vao_ = 0, particle_vbo_ = 0;

  GlMeshStore meshes_;
  std::vector<DrawItem> opaque_items_, water_items_;
  Mat4 view_{1.0f};                           // this frame's camera, for picking levels
  float fov_degrees_ = 60.0f;
  std::vector<ParticleItem> particle_items_;
  std::vector<const SpriteRenderer*> sprite_items_;
  std::vector<ParticleTrack> tracks_;
  std::vector<ParticleInstance> instances_;
  std::vector<std::string> warned_meshes_;  // unknown mesh names already logged
  std::vector<uint8_t> row_;                // scratch for flipping read-back rows
  std::vector<uint8_t> read_rgba_;          // scratch for reading RGB pixels where GL reads only RGBA
  std::vector<OffscreenTarget> targets_;
  RenderTargetId active_ = RenderTargetId::Window;
  uint32_t next_target_ = 1;
  bool draw_ui_ = true;
};

}  // namespace lagoon
