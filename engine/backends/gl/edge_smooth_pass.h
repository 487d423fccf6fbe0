// EdgeSmoothPass: smooths the stair-stepped edges of a drawn picture without multisampling, by
// finding each pixel's edge from its neighbours' brightness and blending across it. For drivers
// where multisampling is off (software GL), at the cost of one full-screen draw.
#pragma once

#include <epoxy/gl.h>

#include "engine/backends/gl/gl_program.h"
#include "engine/base/result.h"

namespace lagoon {

// Whether a frame drawn with `samples` multisamples should have its edges smoothed afterwards:
// only when nothing else smooths them and smoothing has not been turned off.
inline bool WantsEdgeSmoothing(int samples, bool allowed) { return allowed && samples <= 0; }

class EdgeSmoothPass {
 public:
  EdgeSmoothPass() = default;
  EdgeSmoothPass(const EdgeSmoothPass&) = delete;
  EdgeSmoothPass& operator=(const EdgeSmoothPass&) = delete;
  ~EdgeSmoothPass();

  Status Init();
  // Draws `picture` (`width` x `height`, filtered linearly) smoothed into the current
  // framebuffer's viewport, pixel for pixel.
  void Draw(GLuint picture, int width, int height);

 private:
  GlProgram program_;
  GLint texel_ = -1;
  GLuint vao_ = 0;
};

}  // namespace lagoon
