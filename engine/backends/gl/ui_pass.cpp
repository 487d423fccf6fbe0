// UI pass: walks the canvases, builds the batched quads, and streams and draws them.
#include "engine/backends/gl/ui_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/backends/fontconfig/fontconfig_lookup.h"
#include "engine/backends/gl/stream_buffer.h"
#include "engine/base/log.h"
#include "engine/render/font.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hide_behind_panels.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace lagoon {
namespace {

// The square's edge, clockwise from the top middle, at every 45 degrees.
constexpr Vec2 kOctantPoints[9] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                   {0.0f, 0.0f}, {0.0f, 0.5f}, {0.0f, 1.0f}, {0.5f, 1.0f}};

// Where the ray from the centre at `degrees` clockwise from straight up leaves the unit square.
Vec2 EdgePoint(float degrees) {
  // A point on the square's edge has its larger offset from the centre equal to 0.5, so the
  // direction is stretched until that holds. At 60 degrees the direction is (0.866, 0.5), the
  // stretch 0.577 and the result (1.0, 0.789). The larger component of a unit direction is at
  // least about 0.707, so the division is never by zero.
  const float radians = glm::radians(degrees);
  const Vec2 direction(std::sin(radians), std::cos(radians));
  const float reach = std::max(std::abs(direction.x), std::abs(direction.y));
  return Vec2(0.5f) + direction * (0.5f / reach);
}

uint8_t ToByte(float value) {
  // The negated test is what catches NaN, since every comparison with NaN is false. Capping at 1
  // before scaling keeps the rounded value within a byte: 0.5 gives 128, 7.0 gives 255.
  if (!(value > 0.0f)) return 0;  // also NaN
  return static_cast<uint8_t>(std::lround(std::min(value, 1.0f) * 255.0f));
}

// Carries no #version line, as Init passes the shader header as a separate source before it. Pixel
// 0 maps to -1 and pixel u_screen to 1, with y unflipped because both spaces start at the bottom
// left.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() { frag_color = texture(u_texture, v_uv) * v_color; }
)";

}  // namespace

void UiBatch::Clear() {
  // The clip stays as last set, so whoever refills the batch sets it anew; Collect does so for
  // each object it draws.
  vertices_.clear();
  runs_.clear();
}

void UiBatch::AddImage(unsigned int texture, const UiCorners& corners, AtlasUv uv, Vec4 color, float fill_amount) {
  // An image that would show nothing adds no vertices, and so doesn't split a run either.
  if (!(fill_amount > 0.0f) || !(color.w > 0.0f)) return;
  UiVertex colour;
  // Alpha is capped before it multiplies the colour, so an alpha above 1 can't brighten the tint.
  // A colour of (1, 0.5, 0) at alpha 0.5 becomes the bytes 128, 64, 0, 128.
  const float alpha = std::min(color.w, 1.0f);
  colour.r = ToByte(color.x * alpha);
  colour.g = ToByte(color.y * alpha);
  colour.b = ToByte(color.z * alpha);
  colour.a = ToByte(alpha);
  if (fill_amount >= 1.0f) {
    AddTriangle(texture, corners, uv, colour, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f});
    AddTriangle(texture, corners, uv, colour, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f});
    return;
  }
  // A fan from the centre, one triangle per started octant, so each stays on one edge.
  const float end = fill_amount * 360.0f;
  // A fill of 0.3 ends at 108 degrees: octants 0 and 1 are whole, octant 2 runs from 90 degrees to
  // EdgePoint(108), about (1.0, 0.34), and octant 3 starts at 135, past the end. Taking whole
  // octants from the table keeps the square's corners exact.
  for (int octant = 0; octant < 8; ++octant) {
    const float from = 45.0f * static_cast<float>(octant);
    if (from >= end) break;
    const bool whole = 45.0f * static_cast<float>(octant + 1) <= end;
    const Vec2 to = whole ? kOctantPoints[octant + 1] : EdgePoint(end);
    AddTriangle(texture, corners, uv, colour, {0.5f, 0.5f}, kOctantPoints[octant], to);
  }
}

void UiBatch::AddTriangle(unsigned int texture, const UiCorners& corners, const AtlasUv& uv, const UiVertex& colour,
                          Vec2 a, Vec2 b, Vec2 c) {
  // Compared with the last run alone, since joining an earlier one would change what is drawn on
  // top. Textures A, B, A therefore make three runs.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().clip != clip_) {
    runs_.push_back(UiDrawRun{texture, static_cast<int>(vertices_.size()), 0, clip_});
  }
  // Three corners span the rectangle, so turned ones work too; the top-right corner is implied and
  // never read.
  const Vec2 origin(corners[0]);
  const Vec2 across = Vec2(corners[3]) - origin;
  const Vec2 up = Vec2(corners[1]) - origin;
  for (Vec2 point : {a, b, c}) {
    UiVertex vertex = colour;
    const Vec2 position = origin + across * point.x + up * point.y;
    vertex.x = position.x;
    vertex.y = position.y;
    // Texture rows run top down, the rectangle bottom up.
    vertex.u = uv.min.x + (uv.max.x - uv.min.x) * point.x;
    vertex.v = uv.max.y + (uv.min.y - uv.max.y) * point.y;
    vertices_.push_back(vertex);
  }
  runs_.back().count += 3;
}

int TextRenderSize(int pixel_size) {
  // Small sizes are rendered exactly. Above 16 the size rounds up, so the texture is scaled down
  // and never up: 17 to 24 all give 24, and 25 gives 32.
  if (pixel_size <= 16) return pixel_size;
  return (pixel_size + 7) / 8 * 8;
}

UiCorners PlaceText(const UiCorners& rect, Vec2 text_size, bool left_aligned) {
  const Vec3 origin = rect[0];
  const Vec3 across = rect[3] - rect[0];
  const Vec3 up = rect[1] - rect[0];
  const float width = glm::length(across);
  const float height = glm::length(up);
  // Returns four equal corners, which cover no pixels, instead of dividing by a zero length below.
  if (!(width > 0.0f) || !(height > 0.0f) || !(text_size.x > 0.0f) || !(text_size.y > 0.0f)) {
    return UiCorners{origin, origin, origin, origin};
  }
  // Only the width limits the size. Text of 400 x 40 in a 200 x 50 rectangle shrinks by 0.5 to
  // fill the width, with h 0.4 and bottom 0.3. Text taller than its rectangle gets a negative
  // bottom and spills equally above and below.
  const float shrink = std::min(1.0f, width / text_size.x);
  const float w = text_size.x * shrink / width;   // fractions of the rectangle
  const float h = text_size.y * shrink / height;
  const float left = left_aligned ? 0.0f : (1.0f - w) * 0.5f;
  const float bottom = (1.0f - h) * 0.5f;
  const auto at = [&](float s, float t) { return origin + across * s + up * t; };
  return UiCorners{at(left, bottom), at(left, bottom + h), at(left + w, bottom + h), at(left + w, bottom)};
}

Status UiPass::Init(const std::filesystem::path& assets_dir, Log& log) {
  log_ = &log;
  const Result<UiFonts> fonts = FindUiFonts(FontconfigFile, assets_dir);
  if (!fonts) return Fail(fonts.Error());
  if (Status texts = texts_.Init(*fonts); !texts) return texts;
  if (Status atlas = atlas_.Init(assets_dir, log); !atlas) return atlas;
  const char* header = ShaderHeader();
  if (Status built = program_.Build("ui", {header, kVertexShader}, {header, kFragmentShader}); !built) {
    return Fail("UI pass: " + built.Error());
  }
  screen_uniform_ = program_.Uniform("u_screen");
  // glUniform1i writes to the program in use, so this comes first. Sampler value 0 matches the
  // GL_TEXTURE0 unit that DrawBatch binds to.
  glUseProgram(program_.Id());
  glUniform1i(program_.Uniform("u_texture"), 0);
  CreateGl();
  // Set last, so after a failed Init both Draw and DrawBatch return without drawing.
  ready_ = true;
  return {};
}

void UiPass::CreateGl() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Must be bound before the glVertexAttribPointer calls, which record the current array buffer in
  // the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE turns the bytes 0..255 into 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glBindVertexArray(0);
}

UiPass::~UiPass() {
  // Deleting needs the GL context still current; a zero name means CreateGl never ran.
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

namespace {

// A scroll view shows its content only inside its viewport (and inside any outer clip).
std::optional<UiClip> ClipFor(const GameObject& object, std::optional<UiClip> outer) {
  const auto* scroll = object.GetComponent<ScrollView>();
  const RectTransform* port = scroll != nullptr && scroll->Enabled() ? scroll->Viewport() : nullptr;
  if (port == nullptr) return outer;
  // Starts inverted so the first corner replaces both. A turned viewport ends up with its upright
  // bounding box, the one shape a scissor can cut.
  Vec2 lo(std::numeric_limits<float>::max());
  Vec2 hi(std::numeric_limits<float>::lowest());
  for (const Vec3& corner : port->WorldCorners()) {
    lo = glm::min(lo, Vec2(corner));
    hi = glm::max(hi, Vec2(corner));
  }
  if (!(std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y))) return UiClip{};
  // Rounding outwards keeps partly covered pixels. The limits keep the later casts to int in
  // range, where a larger float would be undefined.
  lo = glm::clamp(glm::floor(lo), Vec2(-1e6f), Vec2(1e6f));
  hi = glm::clamp(glm::ceil(hi), Vec2(-1e6f), Vec2(1e6f));
  if (outer) {
    lo = glm::max(lo, Vec2(static_cast<float>(outer->x), static_cast<float>(outer->y)));
    hi = glm::min(hi, Vec2(static_cast<float>(outer->x + outer->width), static_cast<float>(outer->y + outer->height)));
  }
  // Rectangles that don't overlap give a size of zero, which hides everything; glScissor rejects a
  // negative one.
  const Vec2 size = glm::max(hi - lo, Vec2(0.0f));
  return UiClip{static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(size.x), static_cast<int>(size.y)};
}

}  // namespace

void UiPass::Collect(GameObject& object, bool under_canvas, std::optional<UiClip> clip) {
  if (!object.ActiveSelf()) return;
  if (const auto* hide = object.GetComponent<HideBehindPanels>(); hide != nullptr && hide->Hides()) return;
  // Set for each object, as the subtree visited before may have left another clip. It is the
  // inherited one, so a scroll view's own image isn't cut by its own viewport.
  batch_.SetClip(clip);
  bool under = under_canvas;
  if (!under) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    under = canvas != nullptr && canvas->Enabled();
  }
  if (under) {
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
      const UiCorners corners = rect->WorldCorners();
      if (const Image* image = object.GetComponent<Image>(); image != nullptr && image->Enabled()) {
        std::string_view sprite = image->sprite;
        if (const Button* button = object.GetComponent<Button>(); button != nullptr && button->Enabled()) {
          const std::string_view state_sprite = button->CurrentSprite();
          // A button without a sprite for its current state keeps the image's own.
          if (!state_sprite.empty()) sprite = state_sprite;
        }
        const SpriteRef ref = atlas_.Find(sprite);
        batch_.AddImage(ref.texture, corners, ref.uv, image->color, image->fill_amount);
      }
      if (const Text* text = object.GetComponent<Text>(); text != nullptr && text->Enabled() && !text->text.empty()) {
        const Vec3 up = corners[1] - corners[0];
        // Refers into layouts_, which the next Layout call may clear or move, so it is used up
        // before the children are visited.
        const TextLines& laid_out = Layout(text->text, glm::length(corners[3] - corners[0]), glm::length(up));
        const int render_size = TextRenderSize(laid_out.pixel_size);
        // Brings the texture back to the wanted size: 20 is rendered at 24 and drawn at 0.83.
        const float scale = static_cast<float>(laid_out.pixel_size) / static_cast<float>(std::max(render_size, 1));
        const float bands = static_cast<float>(laid_out.lines.size());
        for (size_t i = 0; i < laid_out.lines.size(); ++i) {
          const TextTexture* texture = texts_.Get(laid_out.lines[i], render_size);
          // A line with no texture still takes up its band, so the lines below don't move up.
          if (texture == nullptr) continue;
          // Each line has an equal band of the rectangle, the first at the top.
          const Vec3 bottom = corners[0] + up * ((bands - static_cast<float>(i) - 1.0f) / bands);
          const Vec3 band_up = up / bands;
          const Vec3 across = corners[3] - corners[0];
          const UiCorners band{bottom, bottom + band_up, bottom + band_up + across, bottom + across};
          const Vec2 texels(static_cast<float>(texture->width), static_cast<float>(texture->height));
          batch_.AddImage(texture->texture, PlaceText(band, texels * scale, rect->Pivot().x == 0.0f),
                          AtlasUv{Vec2(0.0f), Vec2(1.0f)}, Vec4(1.0f));
        }
      }
    }
  }
  // Applies from the children down. They are added after their parent, and so are drawn over it.
  const std::optional<UiClip> inner = under ? ClipFor(object, clip) : clip;
  for (GameObject* child : object.Children()) Collect(*child, under, inner);
}

const TextLines& UiPass::Layout(const std::string& text, float width, float height) {
  // Whole pixels make a stable key, and the layout below uses the same rounded numbers, so a
  // remembered result fits every size that rounds to it.
  const int w = static_cast<int>(std::lround(std::isfinite(width) ? width : 0.0f));
  const int h = static_cast<int>(std::lround(std::isfinite(height) ? height : 0.0f));
  for (const LaidOut& known : layouts_) {
    if (known.width == w && known.height == h && known.text == text) return known.lines;
  }
  constexpr size_t kLayoutsKept = 256;  // far more texts than one screen shows
  if (layouts_.size() >= kLayoutsKept) layouts_.clear();
  // Measures at the size Collect will render at, then scales as it does, so line breaks agree with
  // the drawn widths.
  const auto measure = [this](std::string_view line, int pixel_size) {
    const int render_size = TextRenderSize(pixel_size);
    return texts_.Measure(line, render_size) * static_cast<float>(pixel_size) / static_cast<float>(std::max(render_size, 1));
  };
  layouts_.push_back(LaidOut{text, w, h, LayoutText(text, static_cast<float>(w), static_cast<float>(h), measure)});
  return layouts_.back().lines;
}

void UiPass::Draw(Scene& scene, int width, int height, int& draw_calls) {
  if (!ready_ || width <= 0 || height <= 0) return;
  // A sprite loaded on the way may resize its atlas page, which moves the texture coordinates
  // of those collected before it: collected again then (the second time loads nothing new).
  constexpr int kMostCollects = 4;
  // If the layout is still changing after the fourth round, the last batch is drawn as it stands.
  for (int collect = 0; collect < kMostCollects; ++collect) {
    const uint64_t layout = atlas_.Layout();
    // Without this, a repeated round would add every quad a second time.
    batch_.Clear();
    for (GameObject* root : scene.Roots()) Collect(*root, false, std::nullopt);
    if (atlas_.Layout() == layout) break;
  }
  DrawBatch(batch_, width, height, draw_calls);
}

void UiPass::DrawBatch(const UiBatch& batch, int width, int height, int& draw_calls) {
  const std::vector<UiVertex>& vertices = batch.Vertices();
  // An empty batch returns before any GL state is touched.
  if (!ready_ || width <= 0 || height <= 0 || vertices.empty()) return;

  glViewport(origin_x_, origin_y_, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
  glUseProgram(program_.Id());
  glUniform2f(screen_uniform_, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  StreamArrayBuffer(vertices.data(), vertices.size() * sizeof(UiVertex), vbo_capacity_);
  for (const UiDrawRun& run : batch.Runs()) {
    if (run.clip) {
      glEnable(GL_SCISSOR_TEST);
      // Scissor boxes count from the framebuffer's corner, clips from the UI's, hence the added
      // origin.
      glScissor(run.clip->x + origin_x_, run.clip->y + origin_y_, run.clip->width, run.clip->height);
    } else {
      // The run before may have left the test on.
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++draw_calls;
  }
  // Left on, it would also cut later draws and clears.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace lagoon
