// The edge-smoothing pass: from the brightness of a pixel's neighbours, whether it lies on an edge
// and which way the edge runs; then a blend of reads along the edge, short or long.
#include "engine/backends/gl/edge_smooth_pass.h"

#include "engine/backends/gl/shader_sources.h"

namespace lagoon {

namespace {

// Takes a finished picture and redraws it with one full-screen triangle whose fragment shader does
// all the smoothing, so the C++ side only builds the program once and feeds it a texture and a
// pixel size. A pixel with enough contrast to its four neighbours gets a direction at right angles
// to the gradient. With n = 1, s = 0 and w = e, that is (1, 0), which divided by 0.125 gives 8 and
// is clamped to 4 pixels. The near pair then reads 2/3 of a pixel to each side and the far pair 2
// pixels. Init must succeed before Draw, with the same GL context current.
constexpr const char* kFragment = R"(
uniform sampler2D u_picture;
uniform vec2 u_texel;  // one pixel in texture coordinates
out vec4 o_color;

// Below this contrast (absolute, or relative to the brightest neighbour) a pixel is left
// alone: flat colour and soft shading cost five reads and no more.
const float kFlatContrast = 0.05;
const float kRelativeContrast = 0.125;
// How far along the edge the blend may reach, in pixels each way.
const float kReach = 4.0;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  vec2 uv = gl_FragCoord.xy * u_texel;
  // The pixel and its four neighbours, read whole (cheaper than filtered reads on a CPU
  // rasteriser); the edges of the picture repeat their last pixel.
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(u_picture, 0) - 1;
  vec4 centre = texelFetch(u_picture, p, 0);
  float n = Luma(texelFetch(u_picture, ivec2(p.x, min(p.y + 1, last.y)), 0).rgb);
  float s = Luma(texelFetch(u_picture, ivec2(p.x, max(p.y - 1, 0)), 0).rgb);
  float e = Luma(texelFetch(u_picture, ivec2(min(p.x + 1, last.x), p.y), 0).rgb);
  float w = Luma(texelFetch(u_picture, ivec2(max(p.x - 1, 0), p.y), 0).rgb);
  float m = Luma(centre.rgb);
  float lo = min(m, min(min(n, s), min(e, w)));
  float hi = max(m, max(max(n, s), max(e, w)));
  if (hi - lo < max(kFlatContrast, hi * kRelativeContrast)) {
    o_color = centre;
    return;
  }
  // The edge runs across the brightness gradient.
  vec2 along = normalize(vec2(n - s, w - e) + 1e-6);
  // Stretched towards the nearer axis, so edges near level or upright blend over several
  // pixels, as their stair steps are long.
  float shorter = min(abs(along.x), abs(along.y));
  vec2 reach = clamp(along / (shorter + 0.125), -kReach, kReach) * u_texel;
  vec3 near_pair = 0.5 * (textureLod(u_picture, uv - reach * (1.0 / 6.0), 0.0).rgb +
                          textureLod(u_picture, uv + reach * (1.0 / 6.0), 0.0).rgb);
  vec3 far_pair = 0.5 * (textureLod(u_picture, uv - reach * 0.5, 0.0).rgb +
                         textureLod(u_picture, uv + reach * 0.5, 0.0).rgb);
  vec3 wide = 0.5 * (near_pair + far_pair);
  // The wide blend crosses into another edge when its brightness leaves the neighbourhood's.
  float wide_luma = Luma(wide);
  vec3 smoothed = wide_luma < lo || wide_luma > hi ? near_pair : wide;
  o_color = vec4(smoothed, centre.a);
}
)";

}  // namespace

// Needs the GL context still current; program_ frees its own program afterwards. A zero vao_ means
// Init never got as far as making one.
EdgeSmoothPass::~EdgeSmoothPass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

Status EdgeSmoothPass::Init() {
  const char* header = ShaderHeader();
  // The header goes first in both stages because GLSL accepts a #version line only at the very
  // start.
  if (Status built = program_.Build("edge smoothing", {header, gl_shaders::kFullScreenVertex}, {header, kFragment});
      !built) {
    return built;
  }
  texel_ = program_.Uniform("u_texel");
  // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &vao_);
  return {};
}

void EdgeSmoothPass::Draw(GLuint picture, int width, int height) {
  // Also keeps the divisions for u_texel below from dividing by zero.
  if (width < 1 || height < 1) return;
  // The result replaces what is in the framebuffer, so neither old colour nor old depth may affect
  // it. Both stay disabled on return.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(program_.Id());
  glUniform2f(texel_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace lagoon
