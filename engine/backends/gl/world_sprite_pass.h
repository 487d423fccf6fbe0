// WorldSpritePass: draws every SpriteRenderer as a camera-facing textured square in the 3D
// picture, from the UI's sprite atlas: blended after the opaque meshes, the water and the
// particles, hidden where the scene's depth is nearer, sorted back to front, and one draw
// call per run of sprites on one atlas page. WorldSpriteBatch is its CPU half: the ordered
// instances it streams.
#pragma once

#include <span>
#include <vector>

#include "engine/backends/gl/gl_program.h"
#include "engine/backends/gl/sprite_atlas.h"
#include "engine/base/vec.h"

namespace lagoon {

class SpriteRenderer;

struct WorldSpriteInstance {  // one billboard, as the sprite shader reads it
  Vec3 position{0.0f};        // the centre, world space
  Vec2 size{0.0f};            // width and height in world units
  Vec4 uv{0.0f};              // the atlas region: min.x, min.y (top row), max.x, max.y
  Vec4 color{0.0f};           // premultiplied tint
};

// Consecutive instances drawn with one texture: one draw call.
struct WorldSpriteRun {
  unsigned int texture = 0;
  int first = 0;
  int count = 0;
};

class WorldSpriteBatch {
 public:
  void Clear();
  // A sprite centred at `position`, `size` world units, tinted by `color` (straight alpha).
  // Left out when it cannot show: no alpha, no area, or not a finite place or size.
  void Add(unsigned int texture, AtlasUv uv, Vec3 position, Vec2 size, Vec4 color);
  // Orders what was added back to front along `view`'s +Z (farthest first; equal depths in
  // the order added), then groups neighbours of one texture into runs.
  void Finish(const Mat4& view);
  const std::vector<WorldSpriteInstance>& Instances() const { return instances_; }
  const std::vector<WorldSpriteRun>& Runs() const { return runs_; }

 private:
  struct Entry {
    WorldSpriteInstance instance;
    unsigned int texture = 0;
    float depth = 0.0f;
    int order = 0;
  };

  std::vector<Entry> entries_;
  std::vector<WorldSpriteInstance> instances_;
  std::vector<WorldSpriteRun> runs_;
};

class WorldSpritePass {
 public:
  WorldSpritePass() = default;
  WorldSpritePass(const WorldSpritePass&) = delete;
  WorldSpritePass& operator=(const WorldSpritePass&) = delete;
  ~WorldSpritePass();

  // Needs a current GL 3.3 core (or GLES 3) context.
  Status Init();
  // Draws `sprites` into the current framebuffer, whose depth attachment holds the opaque
  // scene, with the Frame block of the camera whose view is `view` bound. Adds its draw calls
  // to `draw_calls`. When it draws, it leaves blending and the depth test on, depth writes off.
  void Draw(std::span<const SpriteRenderer* const> sprites, SpriteAtlas& atlas, const Mat4& view, int& draw_calls);

 private:
  WorldSpriteBatch batch_;
  GlProgram program_;
  unsigned int vao_ = 0;
  unsigned int vbo_ = 0;
  size_t vbo_capacity_ = 0;  // bytes
};

}  // namespace lagoon
