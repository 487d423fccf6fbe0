// CutoutPass: paints the parts of a phone's screen that show nothing (its notch or camera
// hole and the rounded corners) black over the finished frame, so a device shape tried on
// the desktop shows what its owner would see.
#pragma once

#include <epoxy/gl.h>

#include "engine/backends/gl/gl_program.h"
#include "engine/base/platform_info.h"
#include "engine/base/play_frame.h"
#include "engine/base/result.h"

namespace lagoon {

class CutoutPass {
 public:
  static constexpr int kMaxCutouts = 4;  // more than any phone has

  CutoutPass() = default;
  CutoutPass(const CutoutPass&) = delete;
  CutoutPass& operator=(const CutoutPass&) = delete;
  ~CutoutPass();

  Status Init();
  // Into the current framebuffer of `width` x `height` pixels, whose corners are the screen's
  // rounded ones; the notch and holes are placed in `frame`, where the game's screen is.
  // Nothing on a plain screen.
  void Draw(const PlatformInfo& platform, const PlayFrame& frame, int width, int height, int& draw_calls);

 private:
  GlProgram program_;
  GLint screen_ = -1, origin_ = -1, corner_ = -1, count_ = -1, rects_ = -1, radii_ = -1;
  GLuint vao_ = 0;
};

}  // namespace lagoon
