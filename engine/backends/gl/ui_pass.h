// UiPass: draws every canvas's images and texts over the 3D scene, in hierarchy order
// (later on top), batched: consecutive quads that share a texture go out in one draw call.
// UiBatch and the placement helpers below are its CPU half: the geometry it streams.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/gl/gl_program.h"
#include "engine/backends/gl/sprite_atlas.h"
#include "engine/backends/gl/text_cache.h"
#include "engine/base/vec.h"
#include "engine/ui/text_layout.h"

namespace lagoon {

class GameObject;
class Log;
class Scene;

struct UiVertex {
  float x = 0.0f, y = 0.0f;         // screen pixels, origin bottom-left
  float u = 0.0f, v = 0.0f;
  uint8_t r = 0, g = 0, b = 0, a = 0;  // premultiplied tint
};

// A screen rectangle in whole pixels, origin bottom-left: what a scroll view lets show.
struct UiClip {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const UiClip&) const = default;
};

// A run of vertices drawn with one texture (and one clip, if any): one draw call.
struct UiDrawRun {
  unsigned int texture = 0;
  int first = 0;
  int count = 0;
  std::optional<UiClip> clip;
};

// Rectangle corners as RectTransform::WorldCorners gives them: bottom-left, top-left,
// top-right, bottom-right.
using UiCorners = std::array<Vec3, 4>;

class UiBatch {
 public:
  void Clear();
  // An image in `corners`, showing `fill_amount` (0..1) of it as a radial fill clockwise from
  // the top: a full quad at 1, nothing at 0 or below.
  void AddImage(unsigned int texture, const UiCorners& corners, AtlasUv uv, Vec4 color, float fill_amount = 1.0f);
  // What the images added from now on are clipped to; none: nothing.
  void SetClip(std::optional<UiClip> clip) { clip_ = clip; }
  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<UiDrawRun>& Runs() const { return runs_; }

 private:
  void AddTriangle(unsigned int texture, const UiCorners& corners, const AtlasUv& uv, const UiVertex& colour,
                   Vec2 a, Vec2 b, Vec2 c);

  std::vector<UiVertex> vertices_;
  std::vector<UiDrawRun> runs_;
  std::optional<UiClip> clip_;
};

// The size a text is rendered at for a wanted size: larger ones in steps of 8 pixels (drawn
// scaled down a little), so a text that grows or shrinks in a tween renders a few textures,
// not one a frame.
int TextRenderSize(int pixel_size);

// Where a text texture of `text_size` texels goes in its rectangle: centred, or against the
// left edge when `left_aligned`; vertically centred; shrunk to the rectangle's width when
// wider. Turned and scaled with the rectangle.
UiCorners PlaceText(const UiCorners& rect, Vec2 text_size, bool left_aligned);

class UiPass {
 public:
  // Needs a current GL 3.3 core (or GLES 3) context. Fails when the UI font is missing,
  // naming where it was looked for.
  Status Init(const std::filesystem::path& assets_dir, Log& log);
  // Draws into the current framebuffer, `width` x `height` pixels; adds its draw calls to
  // `draw_calls`. Leaves blending on, depth test and face culling off.
  void Draw(Scene& scene, int width, int height, int& draw_calls);
  // Draws `batch` the same way: for others who lay out quads over the picture.
  void DrawBatch(const UiBatch& batch, int width, int height, int& draw_calls);
  // Where in the framebuffer the UI's bottom-left pixel goes (the play frame's corner).
  void SetOrigin(int x, int y) {
    origin_x_ = x;
    origin_y_ = y;
  }
  // The sprites' textures, shared with whoever else draws sprites, so each loads once.
  SpriteAtlas& Atlas() { return atlas_; }
  // The rendered strings, shared the same way.
  TextCache& Texts() { return texts_; }
  ~UiPass();

 private:
  void Collect(GameObject& object, bool under_canvas, std::optional<UiClip> clip);
  // `text` laid out in a rectangle of that many pixels, remembered while it is drawn.
  const TextLines& Layout(const std::string& text, float width, float height);
  void CreateGl();

  Log* log_ = nullptr;
  SpriteAtlas atlas_;
  TextCache texts_;
  struct LaidOut {
    std::string text;
    int width = 0;
    int height = 0;
    TextLines lines;
  };
  std::vector<LaidOut> layouts_;  // cleared when it grows past what a scene shows
  UiBatch batch_;
  GlProgram program_;
  unsigned int vao_ = 0;
  unsigned int vbo_ = 0;
  int screen_uniform_ = -1;
  size_t vbo_capacity_ = 0;  // bytes
  int origin_x_ = 0, origin_y_ = 0;
  bool ready_ = false;
};

}  // namespace lagoon
