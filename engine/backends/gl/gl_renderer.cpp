// The OpenGL renderer: set-up, the frame's passes, particle upload. Render targets and
// reading pixels back are in gl_render_targets.cpp.
#include "engine/backends/gl/gl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/log.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/backends/gl/lighting.h"
#include "engine/backends/gl/shader_sources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/mesh/mesh_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

namespace lagoon {

// The Frame uniform block, std140: mat4s and vec4s only, so no padding surprises.
struct FrameBlock {
  Mat4 view_proj{1.0f};
  Mat4 inv_view_proj{1.0f};
  Mat4 view{1.0f};
  Vec4 light_dir{0.0f};
  Vec4 light_color{0.0f};
  Vec4 ambient{0.0f};
  Vec4 camera_pos{0.0f};
  Vec4 params{0.0f};
  Vec4 viewport{0.0f};
  Vec4 sky_top{0.0f};
  Vec4 sky_horizon{0.0f};
};

namespace {

constexpr size_t kMaxParticles = 1024;
static_assert(offsetof(ParticleInstance, size) == offsetof(ParticleInstance, position) + sizeof(Vec3),
              "the particle shader reads position and size as one vec4");
constexpr int kDefaultSamples = 4;  // smooth edges on the models on a GPU; more costs more than it shows

}  // namespace

GlRenderer::~GlRenderer() {
  if (frame_ubo_ != 0) glDeleteBuffers(1, &frame_ubo_);
  if (empty_vao_ != 0) glDeleteVertexArrays(1, &empty_vao_);
  if (particle_vao_ != 0) glDeleteVertexArrays(1, &particle_vao_);
  if (particle_vbo_ != 0) glDeleteBuffers(1, &particle_vbo_);
  if (msaa_fbo_ != 0) glDeleteFramebuffers(1, &msaa_fbo_);
  if (msaa_color_ != 0) glDeleteRenderbuffers(1, &msaa_color_);
  if (msaa_depth_ != 0) glDeleteRenderbuffers(1, &msaa_depth_);
  if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
  if (overlay_fbo_ != 0) glDeleteFramebuffers(1, &overlay_fbo_);
  if (color_texture_ != 0) glDeleteTextures(1, &color_texture_);
  if (depth_texture_ != 0) glDeleteTextures(1, &depth_texture_);
  while (!targets_.empty()) DestroyRenderTarget(targets_.back().id);
}

Status GlRenderer::Init(const std::filesystem::path& assets_dir, const MeshLibrary& meshes, Log& log) {
  log_ = &log;
  const bool desktop = epoxy_is_desktop_gl();
  desktop_gl_ = desktop;
  const int version = epoxy_gl_version();
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    return Fail("OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                " is too old: the renderer needs 3.3 core or ES 3.0");
  }
  const char* header = ShaderHeader();
  using namespace gl_shaders;
  if (Status built = opaque_.Init(); !built) return built;
  if (Status built = water_.Init(); !built) return built;
  if (Status built = sky_.Init(); !built) return built;
  if (Status built = particles_.Build("particles", {header, kFrameBlock, kParticleVertex},
                                      {header, kFrameBlock, kSceneDepth, kParticleFragment});
      !built) {
    return built;
  }
  if (Status built = cutouts_.Init(); !built) return built;
  if (Status built = edges_.Init(); !built) return built;
  if (Status built = copy_.Build("copy", {header, kFullScreenVertex}, {header, kCopyFragment}); !built) return built;
  copy_origin_ = copy_.Uniform("u_origin");

  glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);
  const auto* gl_renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = gl_renderer != nullptr ? gl_renderer : "";
  software_gl_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                 name.find("SwiftShader") != std::string::npos;
  SetSamples(-1);

  glGenBuffers(1, &frame_ubo_);
  glBindBuffer(GL_UNIFORM_BUFFER, frame_ubo_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  glGenVertexArrays(1, &empty_vao_);

  // Particles: one quad per instance; the corner comes from the vertex index.
  glGenVertexArrays(1, &particle_vao_);
  glGenBuffers(1, &particle_vbo_);
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxParticles * sizeof(ParticleInstance)), nullptr,
               GL_STREAM_DRAW);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(ParticleInstance));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(ParticleInstance, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(ParticleInstance, shape)));
  for (GLuint attribute = 0; attribute < 3; ++attribute) glVertexAttribDivisor(attribute, 1);
  glBindVertexArray(0);
  instances_.resize(kMaxParticles);

  if (Status built = meshes_.Upload(meshes); !built) return built;
  opaque_items_.reserve(64);
  water_items_.reserve(8);
  particle_items_.reserve(32);
  tracks_.reserve(32);
  sprite_items_.reserve(16);
  if (Status ui = ui_.Init(assets_dir, log); !ui) return ui;
  if (Status sprites = world_sprites_.Init(); !sprites) return sprites;
  // Every program is built: the driver may drop what it keeps for compiling more (the
  // language's built-in functions, some megabytes), and would make it again if asked. Core
  // from GL 4.1 and in every ES; a 3.3 driver has it only with the extension.
  if (!desktop || version >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) glReleaseShaderCompiler();
  if (const GLenum gl_error = glGetError(); gl_error != GL_NO_ERROR) {
    return Fail("OpenGL error " + std::to_string(gl_error) + " while setting up the renderer");
  }
  return {};
}

void GlRenderer::SetSamples(int samples) {
  if (samples < 0) samples = software_gl_ ? 0 : kDefaultSamples;
  const int wanted = samples >= 2 && max_samples_ >= 2 ? std::min(samples, max_samples_) : 0;
  if (wanted == samples_) return;
  samples_ = wanted;
  target_width_ = target_height_ = 0;  // the targets are made again at the next frame
}

void GlRenderer::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

PlayFrame GlRenderer::ActiveFrame() const {
  const PlayFrame& f = play_frame_;
  const bool inside = f.width > 0 && f.height > 0 && f.x >= 0 && f.y >= 0 && f.x + f.width <= width_ &&
                      f.y + f.height <= height_;
  return inside ? f : PlayFrame{0, 0, width_, height_};
}

bool GlRenderer::EnsureTarget(int width, int height) {
  if (fbo_ != 0 && target_width_ == width && target_height_ == height) return target_ok_;
  if (fbo_ == 0) {
    glGenFramebuffers(1, &fbo_);
    glGenFramebuffers(1, &overlay_fbo_);
    glGenTextures(1, &color_texture_);
    glGenTextures(1, &depth_texture_);
  }
  glBindTexture(GL_TEXTURE_2D, color_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Linear: the edge smoothing reads between pixels; the plain copy reads whole ones.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, depth_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_texture_, 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, overlay_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_, 0);
  complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && samples_ > 0) {
    if (msaa_fbo_ == 0) {
      glGenFramebuffers(1, &msaa_fbo_);
      glGenRenderbuffers(1, &msaa_color_);
      glGenRenderbuffers(1, &msaa_depth_);
    }
    // The depth matches the resolved texture's format, so one blit resolves both.
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
      if (log_ != nullptr) log_->Write("renderer: no multisampling, its target is incomplete");
      samples_ = 0;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  target_width_ = width;
  target_height_ = height;
  target_ok_ = complete;
  if (!complete && log_ != nullptr) log_->Write("renderer: the offscreen target is incomplete");
  return complete;
}

namespace {

// The object's transform with the renderer's own drawn scale and offset on top.
Mat4 DrawnModel(const MeshRenderer& renderer, const Mat4& transform) {
  if (renderer.draw_scale == 1.0f && renderer.draw_offset == Vec3(0.0f)) return transform;
  const Mat4 scaled = glm::scale(transform, Vec3(renderer.draw_scale));
  return glm::translate(Mat4(1.0f), renderer.draw_offset) * scaled;
}

}  // namespace

void GlRenderer::Collect(GameObject& object, double now) {
  if (!object.ActiveSelf()) return;
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
      const int mesh = meshes_.Find(renderer->mesh);
      if (mesh < 0) {
        if (std::find(warned_meshes_.begin(), warned_meshes_.end(), renderer->mesh) == warned_meshes_.end()) {
          warned_meshes_.push_back(renderer->mesh);
          log_->Write("renderer: " + object.Path() + ": no mesh named \"" + renderer->mesh + "\"");
        }
        continue;
      }
      if (renderer->Material() == MeshMaterial::Water) {
        water_items_.push_back({renderer, mesh, 0, object.LocalToWorld()});
      } else {
        const Mat4 model = DrawnModel(*renderer, object.LocalToWorld());
        const uint32_t level = meshes_.PickLevel(mesh, model, view_, fov_degrees_, static_cast<float>(height_));
        opaque_items_.push_back({renderer, mesh, level, model});
      }
    } else if (const auto* system = dynamic_cast<const ParticleSystem*>(component.get())) {
      const auto* look = object.GetComponent<ParticleLook>();
      if (look == nullptr || !look->Enabled() || !system->IsPlaying()) continue;
      auto track = std::find_if(tracks_.begin(), tracks_.end(),
                                [&](const ParticleTrack& t) { return t.id == object.Id(); });
      if (track == tracks_.end()) {
        tracks_.push_back({object.Id(), now, frame_});
        track = tracks_.end() - 1;
      }
      track->seen_frame = frame_;
      particle_items_.push_back({look, object.Position(), Vec3(0.0f, 1.0f, 0.0f), static_cast<float>(now - track->started)});
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
      sprite_items_.push_back(sprite);
    }
  }
  for (GameObject* child : object.Children()) Collect(*child, now);
}

namespace {

// What every shader reads of this frame: the camera, the light, the sky, the clock.
FrameBlock MakeFrameBlock(const Camera& camera, const PlayFrame& frame, int width, int height, double now,
                          float water_height) {
  FrameBlock block;
  block.view = camera.ViewMatrix();
  // The camera is fitted to the frame; beside it the same view goes on wider at the same
  // scale, so the frame's part of the picture is exactly the camera's.
  Mat4 projection = camera.ProjectionMatrix();
  projection[0][0] *= static_cast<float>(frame.width) / static_cast<float>(width);
  projection[1][1] *= static_cast<float>(frame.height) / static_cast<float>(height);
  block.view_proj = projection * block.view;
  block.inv_view_proj = glm::inverse(block.view_proj);
  block.light_dir = Vec4(glm::normalize(lighting::kTowardsSun), 0.0f);
  block.light_color = lighting::kSunColor;
  block.ambient = lighting::kAmbient;
  block.camera_pos = Vec4(camera.Owner().Position(), 1.0f);
  block.params = Vec4(static_cast<float>(std::fmod(now, 3600.0)), std::max(camera.near_clip, 1e-6f),
                      std::max(camera.far_clip, std::max(camera.near_clip, 1e-6f) * 2.0f), water_height);
  block.viewport = Vec4(static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f);
  block.sky_top = Vec4(lighting::kSkyTop, 1.0f);
  block.sky_horizon = Vec4(lighting::kSkyHorizon, 1.0f);
  return block;
}

}  // namespace

void GlRenderer::Render(Scene& scene) {
  draw_calls_ = 0;
  triangles_ = 0;
  ++frame_;
  if (width_ <= 0 || height_ <= 0) return;
  // Work that can wait for the first frame to be on the screen: a mesh's levels or chunks a frame.
  if (has_frame_) meshes_.BuildWaiting();
  const double now = scene.Clock().Time();
  const Camera* camera = Camera::Main(scene);
  if (camera != nullptr) {
    view_ = camera->ViewMatrix();
    fov_degrees_ = camera->field_of_view;
  }

  opaque_items_.clear();
  water_items_.clear();
  particle_items_.clear();
  sprite_items_.clear();
  for (GameObject* root : scene.Roots()) Collect(*root, now);
  // Systems that stopped start afresh when they play again.
  std::erase_if(tracks_, [this](const ParticleTrack& t) { return t.seen_frame != frame_; });

  const PlayFrame frame = ActiveFrame();
  glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The scene fills the whole output offscreen and is copied over it; the UI goes on top in
  // the frame.
  const bool offscreen = EnsureTarget(width_, height_);
  if (camera == nullptr || !offscreen) {
    if (offscreen) glBindFramebuffer(GL_FRAMEBUFFER, overlay_fbo_);
    glClearColor(lighting::kSkyHorizon.x, lighting::kSkyHorizon.y, lighting::kSkyHorizon.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    const float water_height = water_items_.empty() ? -1e6f : water_items_.front().renderer->Owner().Position().y;
    DrawScene(MakeFrameBlock(*camera, frame, width_, height_, now, water_height));
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  if (offscreen) PresentScene();
  if (draw_ui_) {
    // Drawn after the smoothing, so text and icons stay sharp.
    int ui_draw_calls = 0;
    ui_.SetOrigin(frame.x, frame.y);
    ui_.Draw(scene, frame.width, frame.height, ui_draw_calls);
    ad_views_.Draw(scene, ui_, frame.width, frame.height, ui_draw_calls);  // ads lie over everything
    draw_calls_ += ui_draw_calls;
    cutouts_.Draw(scene.GetServices().platform, frame, width_, height_, draw_calls_);
  }
  glViewport(0, 0, width_, height_);
  if (active_ == RenderTargetId::Window) has_frame_ = true;
}

void GlRenderer::DrawScene(const FrameBlock& block) {
  glBindBuffer(GL_UNIFORM_BUFFER, frame_ubo_);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &block);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, frame_ubo_);

  // Opaque pass, with the sky, into the target whose depth the water reads (multisampled,
  // then resolved).
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? msaa_fbo_ : fbo_);
  opaque_.Draw(opaque_items_, meshes_, block.view_proj, sky_, draw_calls_, triangles_);
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  }

  // Water and particles go on the same picture through a target without the depth
  // attachment, so they can read the depth as a texture.
  glBindFramebuffer(GL_FRAMEBUFFER, overlay_fbo_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, depth_texture_);
  water_.Draw(water_items_, meshes_, block.view_proj, draw_calls_, triangles_);
  DrawParticles();
  // Back in the target with the depth attachment: the opaque scene hides what is behind
  // it, and the sprites, which write no depth, do not hide each other.
  if (!sprite_items_.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    world_sprites_.Draw(sprite_items_, ui_.Atlas(), block.view, draw_calls_);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
}

// Onto the output, smoothed where nothing multisampled it. Like a blit, this presents the
// picture and is no draw of the scene, so it is not counted.
void GlRenderer::PresentScene() {
  glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
  glViewport(0, 0, width_, height_);
  if (SmoothsEdges()) {
    edges_.Draw(color_texture_, width_, height_);
    return;
  }
  glUseProgram(copy_.Id());
  glUniform2i(copy_origin_, 0, 0);
  glBindTexture(GL_TEXTURE_2D, color_texture_);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlRenderer::DrawParticles() {
  size_t count = 0;
  for (const ParticleItem& item : particle_items_) {
    const size_t room = std::min(kMaxParticlesPerSystem, instances_.size() - count);
    count += SimulateParticles(*item.look, item.origin, item.up, item.age,
                               std::span<ParticleInstance>(instances_.data() + count, room));
  }
  if (count == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(ParticleInstance)), instances_.data());
  glUseProgram(particles_.Id());
  glBindVertexArray(particle_vao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
  ++draw_calls_;
}

Result<std::unique_ptr<Renderer>> CreateGlRenderer(const std::filesystem::path& assets_dir, const MeshLibrary& meshes,
                                                   Log& log) {
  if (SDL_GL_GetCurrentContext() == nullptr) return Fail("no current OpenGL context for the renderer");
  std::error_code ec;
  if (!std::filesystem::is_directory(assets_dir, ec)) return Fail("assets folder not found: " + assets_dir.string());
  auto renderer = std::make_unique<GlRenderer>();
  if (Status started = renderer->Init(assets_dir, meshes, log); !started) return Fail(started.Error());
  return std::unique_ptr<Renderer>(std::move(renderer));
}

}  // namespace lagoon
