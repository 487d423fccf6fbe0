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

namespace lagoon {

class Log;
class MeshLibrary;
class Scene;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Resize(int width, int height) = 0;  // drawable size in pixels
  // Where in the drawable the scene and its UI go; the rest shows a quiet border. An empty
  // frame (the default) is the whole drawable.
  virtual void SetFrame(const PlayFrame& frame) { (void)frame; }
  // Samples a pixel for the scene's edges (0 or 1: none; negative: the renderer's own choice);
  // the driver may allow fewer.
  virtual void SetSamples(int samples) { (void)samples; }
  virtual void Render(Scene& scene) = 0;           // one frame, into the current target
  virtual int DrawCalls() const = 0;               // of the last frame
  // The last frame as RGBA rows, top row first; false when there is nothing to read.
  virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
};

class NullRenderer final : public Renderer {
 public:
  void Resize(int, int) override {}
  void SetFrame(const PlayFrame&) override {}
  void SetSamples(int) override {}
  void Render(Scene&) override {}
  int DrawCalls() const override { return 0; }
  bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
};

// The OpenGL 3.3 core renderer; needs a current GL context. Uploads every mesh of `meshes`
// once (the library need not outlive the renderer) and loads its sprites and fonts from
// `assets_dir`. The failure names the file or the reason.
Result<std::unique_ptr<Renderer>> CreateGlRenderer(const std::filesystem::path& assets_dir, const MeshLibrary& meshes,
                                                   Log& log);

}  // namespace lagoon
