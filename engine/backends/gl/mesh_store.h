// GlMeshStore: every mesh of the library on the GPU with its levels of detail, and one
// instance buffer from which the lit shader reads each object's transform, deformation and
// colour, so all the objects of one mesh and level go in one draw call. Levels are made
// after the first frame, one mesh a frame, for the meshes that are drawn lit, with each
// level's triangles wound for back-face culling in the order that shades each vertex about
// once. The store keeps the library's builders rather than any mesh's vertices: a mesh is built
// again the one time its levels or chunks are made, and its data lives on the GPU alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

#include "engine/base/result.h"
#include "engine/base/vec.h"
#include "engine/mesh/mesh_chunks.h"
#include "engine/mesh/mesh_library.h"
#include "engine/mesh/meshes.h"

namespace lagoon {

// Which faces of a mesh a draw needs, and which way its outside winds on the screen.
enum class Sides {
  Both,             // every triangle: the objects are see-through, or their windings disagree
  Outside,          // only those facing the eye: the objects hide the rest themselves
  OutsideMirrored,  // the same, for objects whose transform and camera wind them the other way
};

// One object's per-instance attributes, uploaded as they are (locations 3 to 10).
struct MeshInstance {
  Mat4 model{1.0f};
  Vec4 deform_wave{0.0f};  // amplitude, phase, roll, pitch (radians)
  Vec4 deform_bend{0.0f};  // bend (radians), hinge, bob, -
  Vec4 deform_span{0.0f};  // z_back, z_front, -, -
  Vec4 tint{1.0f};         // rgb colour, a: 1 unlit
};

class GlMeshStore {
 public:
  GlMeshStore() = default;
  GlMeshStore(const GlMeshStore&) = delete;
  GlMeshStore& operator=(const GlMeshStore&) = delete;
  ~GlMeshStore();

  // Uploads every mesh of `library` at full detail; the failure names the mesh.
  Status Upload(const MeshLibrary& library);
  // The mesh's index, or -1 when there is none of that name.
  int Find(std::string_view name) const;
  float ZBack(int mesh) const { return meshes_[Index(mesh)].z_back; }
  float ZFront(int mesh) const { return meshes_[Index(mesh)].z_front; }

  // The level to draw the mesh at with this model matrix, seen through `view` (camera space
  // +Z forward) with that vertical field of view on a screen that many pixels tall: 0 is
  // full detail. Asks for the mesh's levels to be made when it has none yet.
  uint32_t PickLevel(int mesh, const Mat4& model, const Mat4& view, float fov_degrees, float screen_height);
  // Makes the levels, or the chunks, of one mesh that asked for them; false when none waits.
  bool BuildWaiting();

  // One frame's instances, then draws of consecutive runs of them.
  void UploadInstances(std::span<const MeshInstance> instances);
  // Draws `count` instances from `first` at that level; returns the level's triangles times
  // the instances, whether or not culling skips some of them.
  int64_t DrawInstances(int mesh, uint32_t level, size_t first, size_t count, Sides sides);
  // Draws the mesh once at full detail, for a program that reads no instance attributes,
  // seen through `view_proj`. A big mesh draws only its chunks that may show; `world_margin`
  // is how far the program may move a vertex from where the mesh has it.
  int64_t DrawOnce(int mesh, const Mat4& model, const Mat4& view_proj, float world_margin);

 private:
  struct Level {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
    // After those, the same triangles wound for back-face culling (OneSidedTriangles); none
    // until the mesh's levels are made.
    GLsizei one_sided_count = 0;
  };
  struct Mesh {
    std::string name;
    std::vector<Level> levels;          // [0]: the mesh itself, then coarser ones
    std::vector<float> coarser_errors;  // the geometric error of levels[1...], in mesh units
    float z_back = 0.0f, z_front = 0.0f;
    Vec3 center{0.0f};
    float radius = 0.0f;  // from the centre to a corner of its bounds
    size_t triangles = 0;  // of the mesh as built
    bool remade = false;   // its levels or chunks are made (or could not be): asked no more
    bool wants_levels = false;
    // For drawing once: level 0 stored chunk by chunk, asked for by the first such draw.
    bool wants_chunks = false;
    std::vector<MeshChunk> chunks;
  };
  static size_t Index(int mesh) { return static_cast<size_t>(mesh); }
  enum class Winding { AsBuilt, AlsoOneSided };
  Level MakeLevel(MeshData data, Winding winding);
  static void DeleteLevel(Level& level);

  MeshLibrary library_;  // the builders, to build a mesh again for its levels or chunks
  std::vector<Mesh> meshes_;
  std::vector<IndexRange> visible_;  // one draw's chunks, kept for its capacity
  std::vector<GLsizei> range_counts_;
  std::vector<const void*> range_offsets_;
  GLuint instance_vbo_ = 0;
  size_t instance_capacity_ = 0;  // bytes
  bool multi_draw_ = true;        // glMultiDrawElements is there: desktop GL, or ES with the extension
};

}  // namespace lagoon
