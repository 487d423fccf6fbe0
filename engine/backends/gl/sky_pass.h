// SkyPass: the sky as one full-screen triangle on the far plane, shaded from the Frame
// block's sky colours, behind whatever the depth buffer already holds.
#pragma once

#include <epoxy/gl.h>

#include "engine/base/result.h"
#include "engine/backends/gl/gl_program.h"

namespace lagoon {

class SkyPass {
 public:
  SkyPass() = default;
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;
  ~SkyPass();

  Status Init();
  // Into the current framebuffer, depth-tested but writing no depth; leaves the depth test
  // as GL_LESS with writes on, as the opaque pass draws.
  void Draw(int& draw_calls);

 private:
  GlProgram program_;
  GLuint vao_ = 0;
};

}  // namespace lagoon
