// World sprite pass: orders the SpriteRenderers back to front, and streams and draws them.
#include "engine/backends/gl/world_sprite_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backends/gl/shader_sources.h"
#include "engine/backends/gl/stream_buffer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace lagoon {
namespace {

// Turns a list of sprite renderers into instanced quads drawn back to front. Each Draw refills the
// batch with atlas regions and premultiplied tints, Finish sorts it by view depth and cuts it into
// texture runs, and the instances are then uploaded once and drawn run by run. The batch works in
// the order Clear, Add, Finish, and only then are Instances and Runs read. Init comes before Draw,
// since it creates the vertex array whose attribute pointers Draw moves from run to run.
constexpr size_t kFirstCapacity = 64;  // instances the buffer holds before it first grows

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Points the instance attributes at the instances from `first` on: GL 3.3 has no base
// instance, so each run starts its attributes where it starts.
void PointAttributes(int first) {
  constexpr auto kStride = static_cast<GLsizei>(sizeof(WorldSpriteInstance));
  // With a buffer bound, an attribute pointer is a byte offset: a run from instance 3 starts at 3
  // * sizeof(WorldSpriteInstance), plus the field's own offset. The calls record the bound array
  // buffer in the bound vertex array, so both must be bound first.
  const size_t base = static_cast<size_t>(first) * sizeof(WorldSpriteInstance);
  const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(WorldSpriteInstance, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(WorldSpriteInstance, size)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, at(offsetof(WorldSpriteInstance, uv)));
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kStride, at(offsetof(WorldSpriteInstance, color)));
}

}  // namespace

void WorldSpriteBatch::Clear() {
  entries_.clear();
  instances_.clear();
  runs_.clear();
}

void WorldSpriteBatch::Add(unsigned int texture, AtlasUv uv, Vec3 position, Vec2 size, Vec4 color) {
  // Negating the comparison drops a NaN alpha too, since NaN > 0 is false. A negative size is
  // kept; only zero counts as no area.
  if (!(color.w > 0.0f) || !Finite(position) || !std::isfinite(size.x) || !std::isfinite(size.y) || size.x == 0.0f ||
      size.y == 0.0f) {
    return;
  }
  const float alpha = std::min(color.w, 1.0f);
  // Clamped before the multiply, so a tint of (2, 0.5, 0, 0.5) is stored as (0.5, 0.25, 0, 0.5).
  const Vec3 rgb = glm::clamp(Vec3(color), Vec3(0.0f), Vec3(1.0f)) * alpha;
  Entry entry;
  entry.instance = WorldSpriteInstance{position, size, Vec4(uv.min, uv.max), Vec4(rgb, alpha)};
  entry.texture = texture;
  // The position in the list breaks depth ties later, because std::sort does not keep equal
  // elements in order.
  entry.order = static_cast<int>(entries_.size());
  entries_.push_back(entry);
}

void WorldSpriteBatch::Finish(const Mat4& view) {
  instances_.clear();
  runs_.clear();
  for (Entry& entry : entries_) {
    const float depth = (view * Vec4(entry.instance.position, 1.0f)).z;
    // A broken view must not break the ordering std::sort relies on.
    entry.depth = std::isfinite(depth) ? depth : 0.0f;
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Entry& entry : entries_) {
    // Only neighbours share a run: pages A, A, B, A give three runs, starting at 0, 2 and 3.
    // Joining the last A to the first would draw it before B and lose the depth order.
    if (runs_.empty() || runs_.back().texture != entry.texture) {
      runs_.push_back(WorldSpriteRun{entry.texture, static_cast<int>(instances_.size()), 0});
    }
    instances_.push_back(entry.instance);
    ++runs_.back().count;
  }
}

WorldSpritePass::~WorldSpritePass() {
  // The names stay 0 until Init creates them, and once they exist the GL context must still be
  // current here.
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

Status WorldSpritePass::Init() {
  const char* header = ShaderHeader();
  using namespace gl_shaders;
  if (Status built = program_.Build("world sprites", {header, kFrameBlock, kWorldSpriteVertex},
                                    {header, kWorldSpriteFragment});
      !built) {
    return built;
  }
  // glUniform1i acts on the program in use. The sampler keeps unit 0 from here on, which is the
  // unit Draw binds its textures to.
  glUseProgram(program_.Id());
  glUniform1i(program_.Uniform("u_texture"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  vbo_capacity_ = kFirstCapacity * sizeof(WorldSpriteInstance);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
  for (GLuint attribute = 0; attribute < 4; ++attribute) {
    glEnableVertexAttribArray(attribute);
    // A divisor of 1 advances the attribute once per instance, so the four corners of a quad read
    // the same data.
    glVertexAttribDivisor(attribute, 1);
  }
  PointAttributes(0);
  glBindVertexArray(0);
  return {};
}

void WorldSpritePass::Draw(std::span<const SpriteRenderer* const> sprites, SpriteAtlas& atlas, const Mat4& view,
                           int& draw_calls) {
  if (sprites.empty() || program_.Id() == 0) return;
  // Load every sprite first: a new one may grow its page, which moves the regions of those
  // already placed on it.
  for (const SpriteRenderer* sprite : sprites) atlas.Find(sprite->sprite);
  batch_.Clear();
  for (const SpriteRenderer* sprite : sprites) {
    const SpriteRef ref = atlas.Find(sprite->sprite);
    const GameObject& object = sprite->Owner();
    const Vec3 scale = object.LossyScale();
    // The scale's z is dropped: (2, 3, 9) doubles the width and triples the height.
    batch_.Add(ref.texture, ref.uv, object.Position(), Vec2(scale) * sprite->size, sprite->color);
  }
  batch_.Finish(view);
  const std::vector<WorldSpriteInstance>& instances = batch_.Instances();
  // Add may have left out the whole list; returning here leaves the GL state untouched.
  if (instances.empty()) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Sprites are tested against the scene's depth but do not write their own, so they cover one
  // another by draw order alone.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
  glUseProgram(program_.Id());
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  StreamArrayBuffer(instances.data(), instances.size() * sizeof(WorldSpriteInstance), vbo_capacity_);
  for (const WorldSpriteRun& run : batch_.Runs()) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    PointAttributes(run.first);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, run.count);
    ++draw_calls;
  }
  PointAttributes(0);
  glBindVertexArray(0);
}

}  // namespace lagoon
