// SkyPass: the sky program and its draw.
#include "engine/backends/gl/sky_pass.h"

#include "engine/backends/gl/shader_sources.h"

namespace lagoon {

SkyPass::~SkyPass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

Status SkyPass::Init() {
  const char* header = ShaderHeader();
  using namespace gl_shaders;
  if (Status built = program_.Build("sky", {header, kFrameBlock, kSkyVertex}, {header, kFrameBlock, kSkyFragment});
      !built) {
    return built;
  }
  glGenVertexArrays(1, &vao_);  // the triangle's corners come from the vertex index
  return {};
}

void SkyPass::Draw(int& draw_calls) {
  glDepthFunc(GL_LEQUAL);  // the sky lies on the far plane, where the cleared depth is
  glDepthMask(GL_FALSE);
  glUseProgram(program_.Id());
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++draw_calls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace lagoon
