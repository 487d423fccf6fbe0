// Renderer: draws a scene as its main camera sees it, then its UI on top. A backend: the GL
// one draws into the window's context; the null one draws nothing, for headless runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/play_frame.h"
#include "engine/base/result.h"
#include "engine/render/texture.h"

namespace lagoon {

class Log;
class MeshLibrary;
class Scene;

// An offscreen picture the renderer can draw into; Window is the window itself.
enum class RenderTargetId : uint32_t { Window = 0 };

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Resize(int width, int height) = 0;  // drawable size in pixels
  // Where in the drawable the UI goes; the sea and the sky fill the whole drawable, seen
  // wider beside the frame. An empty frame (the default) is the whole drawable.
  virtual void SetFrame(const PlayFrame& frame) { (void)frame; }
  // Samples a pixel for the scene's edges (0 or 1: none; negative: the renderer's own choice);
  // the driver may allow fewer.
  virtual void SetSamples(int samples) { (void)samples; }
  // Whether edges drawn without multisampling are smoothed afterwards (on unless turned off).
  virtual void SetEdgeSmoothing(bool on) { (void)on; }
  virtual void Render(Scene& scene) = 0;           // one frame, into the current target
  virtual int DrawCalls() const = 0;               // of the last frame
  virtual int64_t Triangles() const { return 0; }  // of the last frame's meshes, where counted
  // The last frame as RGBA rows, top row first; false when there is nothing to read.
  virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;

  // [Render targets] Render draws into the active target (the window until another is made
  // active). A target of `width` x `height` pixels, or why it cannot be made.
  // A renderer without offscreen targets keeps these defaults: the window only.
  virtual Result<RenderTargetId> CreateRenderTarget(int, int) { return Fail("this renderer has no offscreen targets"); }
  virtual void DestroyRenderTarget(RenderTargetId) {}                // the window stays
  virtual void SetActiveTarget(RenderTargetId) {}                    // an unknown one: the window
  virtual RenderTargetId ActiveTarget() const { return RenderTargetId::Window; }
  // The scene without its UI, into the active target at that target's size (photos).
  virtual void RenderSceneOnly(Scene&) {}
  // What the active target holds, top row first, with or without its alpha channel.
  virtual Result<Texture> ReadActiveTarget(PixelFormat) { return Fail("this renderer cannot read its pictures back"); }
};

class NullRenderer final : public Renderer {
 public:
  void Resize(int, int) override {}
  void SetFrame(const PlayFrame&) override {}
  void SetSamples(int) override {}
  void Render(Scene&) override {}
  int DrawCalls() const override { return 0; }
  bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
  // Targets exist only as names here, and hold no picture.
  Result<RenderTargetId> CreateRenderTarget(int width, int height) override;
  void DestroyRenderTarget(RenderTargetId) override {}
  void SetActiveTarget(RenderTargetId target) override { active_ = target; }
  RenderTargetId ActiveTarget() const override { return active_; }
  void RenderSceneOnly(Scene&) override {}
  Result<Texture> ReadActiveTarget(PixelFormat) override { return Fail("the null renderer draws no picture"); }

 private:
  RenderTargetId active_ = RenderTargetId::Window;
  uint32_t next_target_ = 1;
};

// The OpenGL 3.3 core renderer; needs a current GL context. Uploads every mesh of `meshes`
// once (the library need not outlive the renderer) and loads its sprites and fonts from
// `assets_dir`. The failure names the file or the reason.
Result<std::unique_ptr<Renderer>> CreateGlRenderer(const std::filesystem::path& assets_dir, const MeshLibrary& meshes,
                                                   Log& log);

}  // namespace lagoon
