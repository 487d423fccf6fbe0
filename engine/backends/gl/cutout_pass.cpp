// CutoutPass: one full-screen triangle whose fragments are black inside a cut-out or
// outside the screen's rounded corners, and left alone elsewhere.
#include "engine/backends/gl/cutout_pass.h"

#include <algorithm>
#include <cmath>

namespace lagoon {

namespace {

// Blacks out the hidden parts of a phone's screen over the frame already drawn. Init must succeed
// before Draw, which uploads the cut-outs and corner radius and draws one triangle; the fragment
// shader discards the pixels that stay visible. The triangle needs no vertex buffer: vertex
// numbers 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which covers the whole viewport.
constexpr const char* kVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Distances to rounded rectangles: negative inside.
constexpr const char* kFragment = R"(
uniform vec2 u_screen;
uniform vec2 u_origin;  // the frame's bottom-left pixel, where the cut-outs are measured from
uniform float u_corner;
uniform int u_count;
uniform vec4 u_rects[4];
uniform float u_radii[4];
out vec4 o_color;
float RoundedBox(vec2 p, vec2 lo, vec2 size, float radius) {
  vec2 half_size = size * 0.5;
  float r = min(radius, min(half_size.x, half_size.y));
  vec2 q = abs(p - (lo + half_size)) - (half_size - r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec2 p = gl_FragCoord.xy - u_origin;
  bool hidden = u_corner > 0.0 && RoundedBox(gl_FragCoord.xy, vec2(0.0), u_screen, u_corner) > 0.0;
  for (int i = 0; i < 4; ++i) {
    if (i < u_count && RoundedBox(p, u_rects[i].xy, u_rects[i].zw, u_radii[i]) <= 0.0) hidden = true;
  }
  if (!hidden) discard;
  o_color = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

}  // namespace

CutoutPass::~CutoutPass() {
  // Zero when Init never got as far as creating it.
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

Status CutoutPass::Init() {
  if (Status built = program_.Build("cutouts", {ShaderHeader(), kVertex}, {ShaderHeader(), kFragment}); !built) {
    return built;
  }
  screen_ = program_.Uniform("u_screen");
  origin_ = program_.Uniform("u_origin");
  corner_ = program_.Uniform("u_corner");
  count_ = program_.Uniform("u_count");
  rects_ = program_.Uniform("u_rects");
  radii_ = program_.Uniform("u_radii");
  // Holds no attributes, but a core profile draws nothing without a vertex array bound.
  glGenVertexArrays(1, &vao_);
  return {};
}

void CutoutPass::Draw(const PlatformInfo& platform, const PlayFrame& frame, int width, int height, int& draw_calls) {
  // Cut-outs past the fourth are dropped, as the arrays here and in the shader hold four.
  const int count = static_cast<int>(std::min<size_t>(platform.cutouts.size(), kMaxCutouts));
  const float corner = std::isfinite(platform.screen_corner_radius) ? platform.screen_corner_radius : 0.0f;
  // A negative radius counts as no rounding. Returning here leaves the GL state untouched.
  if (count == 0 && !(corner > 0.0f)) return;
  // Zeroed because all four entries are uploaded whatever the count.
  float rects[kMaxCutouts * 4] = {};
  float radii[kMaxCutouts] = {};
  for (int i = 0; i < count; ++i) {
    const ScreenCutout& cutout = platform.cutouts[static_cast<size_t>(i)];
    rects[i * 4 + 0] = cutout.rect.x;
    rects[i * 4 + 1] = cutout.rect.y;
    rects[i * 4 + 2] = cutout.rect.width;
    rects[i * 4 + 3] = cutout.rect.height;
    radii[i] = cutout.corner_radius;
  }
  glViewport(0, 0, width, height);
  // The black must replace what is there whatever its depth. Neither setting is restored, so a
  // later pass has to set what it needs.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(program_.Id());
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  // Cut-outs are measured from the frame's corner, rounded corners from the framebuffer's. With
  // frame.x at 100, a fragment at x 150.5 is tested against the cut-outs at 50.5.
  glUniform2f(origin_, static_cast<float>(frame.x), static_cast<float>(frame.y));
  glUniform1f(corner_, corner);
  glUniform1i(count_, count);
  glUniform4fv(rects_, kMaxCutouts, rects);
  glUniform1fv(radii_, kMaxCutouts, radii);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glUseProgram(0);
  ++draw_calls;
}

}  // namespace lagoon
