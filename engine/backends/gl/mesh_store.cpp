// The GPU meshes: upload, levels of detail made after the first frame, instanced draws.
#include "engine/backends/gl/mesh_store.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/gl/stream_buffer.h"
#include "engine/mesh/level_of_detail.h"
#include "engine/mesh/mesh_library.h"
#include "engine/mesh/mesh_order.h"
#include "engine/mesh/mesh_winding.h"

namespace lagoon {

namespace {

constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 8;  // four matrix columns, three deformation vectors, the tint
constexpr size_t kStartInstances = 256;

static_assert(sizeof(MeshInstance) == kInstanceAttributes * sizeof(Vec4), "the instance attributes are packed vec4s");

// Points the bound vertex array's instance attributes at instance `first` of the bound buffer.
void PointInstanceAttributes(size_t first) {
  constexpr auto kStride = static_cast<GLsizei>(sizeof(MeshInstance));
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    const size_t offset = first * sizeof(MeshInstance) + i * sizeof(Vec4);
    glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offset));
  }
}

}  // namespace

void GlMeshStore::DeleteLevel(Level& level) {
  glDeleteVertexArrays(1, &level.vao);
  glDeleteBuffers(1, &level.vbo);
  glDeleteBuffers(1, &level.ibo);
  level = Level{};
}

GlMeshStore::~GlMeshStore() {
  for (Mesh& mesh : meshes_) {
    for (Level& level : mesh.levels) DeleteLevel(level);
  }
  if (instance_vbo_ != 0) glDeleteBuffers(1, &instance_vbo_);
}

Status GlMeshStore::Upload(const MeshLibrary& library) {
  multi_draw_ = epoxy_is_desktop_gl() || epoxy_has_gl_extension("GL_EXT_multi_draw_arrays");
  glGenBuffers(1, &instance_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  instance_capacity_ = kStartInstances * sizeof(MeshInstance);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_), nullptr, GL_STREAM_DRAW);
  library_ = library;
  for (std::string_view name : library_.Names()) {
    MeshData source;
    if (!library_.Build(name, source)) {
      return Fail("mesh \"" + std::string(name) + "\" could not be built");
    }
    Mesh mesh;
    mesh.name = std::string(name);
    mesh.z_back = source.bounds_min.z;
    mesh.z_front = source.bounds_max.z;
    mesh.center = 0.5f * (source.bounds_min + source.bounds_max);
    mesh.radius = 0.5f * glm::length(source.bounds_max - source.bounds_min);
    mesh.triangles = source.indices.size() / 3;
    mesh.levels.push_back(MakeLevel(std::move(source), Winding::AsBuilt));
    meshes_.push_back(std::move(mesh));
  }
  glBindVertexArray(0);
  return {};
}

GlMeshStore::Level GlMeshStore::MakeLevel(MeshData data, Winding winding) {
  // The mesh's own triangles keep their order, which shows where a blended draw overlaps
  // itself (the water's waves, an object fading out); the one-sided ones, only ever drawn
  // opaque, take the vertex cache's.
  std::vector<uint32_t> one_sided;
  if (winding == Winding::AlsoOneSided) {
    one_sided = OneSidedTriangles(data);
    OptimizeTriangleOrder(one_sided, data.vertices.size());
  }
  OptimizeVertexOrder(data, one_sided);
  Level level;
  level.index_count = static_cast<GLsizei>(data.indices.size());
  level.one_sided_count = static_cast<GLsizei>(one_sided.size());
  data.indices.insert(data.indices.end(), one_sided.begin(), one_sided.end());
  glGenVertexArrays(1, &level.vao);
  glGenBuffers(1, &level.vbo);
  glGenBuffers(1, &level.ibo);
  glBindVertexArray(level.vao);
  glBindBuffer(GL_ARRAY_BUFFER, level.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, level.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    glEnableVertexAttribArray(kFirstInstanceAttribute + i);
    glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
  }
  PointInstanceAttributes(0);
  glBindVertexArray(0);
  return level;
}

int GlMeshStore::Find(std::string_view name) const {
  for (size_t i = 0; i < meshes_.size(); ++i) {
    if (meshes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

uint32_t GlMeshStore::PickLevel(int index, const Mat4& model, const Mat4& view, float fov_degrees,
                                float screen_height) {
  Mesh& mesh = meshes_[Index(index)];
  if (mesh.levels.size() == 1) {
    mesh.wants_levels = !mesh.remade && mesh.triangles > 0;
    return 0;
  }
  const Vec4 center = view * (model * Vec4(mesh.center, 1.0f));
  const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  // Measured at the nearest the mesh can come to the eye, where its error looks biggest.
  const float nearest = center.z - mesh.radius * scale;
  const float pixels_per_unit = ProjectedPixels(scale, nearest, fov_degrees, screen_height);
  return static_cast<uint32_t>(PickDetailLevel(mesh.coarser_errors, pixels_per_unit));
}

bool GlMeshStore::BuildWaiting() {
  const auto waiting =
      std::find_if(meshes_.begin(), meshes_.end(), [](const Mesh& m) { return m.wants_levels || m.wants_chunks; });
  if (waiting == meshes_.end()) return false;
  waiting->remade = true;
  const bool chunks = waiting->wants_chunks;
  waiting->wants_chunks = waiting->wants_levels = false;
  MeshData source;
  if (!library_.Build(waiting->name, source)) return true;  // drawn on as it was uploaded
  if (chunks) {
    waiting->chunks = SortIntoChunks(source.vertices, source.indices);
    DeleteLevel(waiting->levels.front());
    waiting->levels.front() = MakeLevel(std::move(source), Winding::AsBuilt);
    return true;
  }
  // The full mesh again with its one-sided triangles, found now rather than at upload so
  // that the first frame does not wait for them. Asked once: a mesh too small for levels
  // keeps drawing as it is.
  DeleteLevel(waiting->levels.front());
  waiting->levels.front() = MakeLevel(source, Winding::AlsoOneSided);
  for (DetailLevel& level : BuildDetailLevels(source)) {
    OptimizeTriangleOrder(level.mesh.indices, level.mesh.vertices.size());  // a new mesh: no order to keep
    waiting->levels.push_back(MakeLevel(std::move(level.mesh), Winding::AlsoOneSided));
    waiting->coarser_errors.push_back(level.error);
  }
  return true;
}

void GlMeshStore::UploadInstances(std::span<const MeshInstance> instances) {
  if (instances.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  StreamArrayBuffer(instances.data(), instances.size_bytes(), instance_capacity_);
}

int64_t GlMeshStore::DrawInstances(int index, uint32_t level_index, size_t first, size_t count, Sides sides) {
  const Mesh& mesh = meshes_[Index(index)];
  const Level& level = mesh.levels[std::min<size_t>(level_index, mesh.levels.size() - 1)];
  glBindVertexArray(level.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  PointInstanceAttributes(first);
  // Skipping the faces turned away from the eye halves the triangles a software rasteriser
  // sets up; the one-sided triangles show the same picture that way.
  if (sides != Sides::Both && level.one_sided_count > 0) {
    glEnable(GL_CULL_FACE);
    glCullFace(sides == Sides::Outside ? GL_BACK : GL_FRONT);
    glDrawElementsInstanced(GL_TRIANGLES, level.one_sided_count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<size_t>(level.index_count) * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    glDisable(GL_CULL_FACE);
  } else {
    glDrawElementsInstanced(GL_TRIANGLES, level.index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  }
  return static_cast<int64_t>(level.index_count / 3) * static_cast<int64_t>(count);
}

int64_t GlMeshStore::DrawOnce(int index, const Mat4& model, const Mat4& view_proj, float world_margin) {
  Mesh& mesh = meshes_[Index(index)];
  // Only a mesh drawn this way is stored in chunks (none is also drawn lit), so every other
  // keeps the order its levels were made in. Until they are made it draws whole.
  mesh.wants_chunks = !mesh.remade && mesh.chunks.empty() && mesh.levels.size() == 1 &&
                      mesh.levels.front().one_sided_count == 0 && mesh.triangles >= kMinTrianglesForChunks;
  const Level& level = mesh.levels.front();
  glBindVertexArray(level.vao);
  if (mesh.chunks.empty()) {
    glDrawElements(GL_TRIANGLES, level.index_count, GL_UNSIGNED_INT, nullptr);
    return level.index_count / 3;
  }
  VisibleRanges(mesh.chunks, model, view_proj, world_margin, visible_);
  range_counts_.clear();
  range_offsets_.clear();
  int64_t triangles = 0;
  for (const IndexRange& range : visible_) {
    range_counts_.push_back(static_cast<GLsizei>(range.count));
    range_offsets_.push_back(reinterpret_cast<const void*>(static_cast<size_t>(range.first) * sizeof(uint32_t)));
    triangles += range.count / 3;
  }
  if (visible_.empty()) return triangles;
  if (multi_draw_) {
    glMultiDrawElements(GL_TRIANGLES, range_counts_.data(), GL_UNSIGNED_INT, range_offsets_.data(),
                        static_cast<GLsizei>(visible_.size()));
  } else {
    for (size_t i = 0; i < visible_.size(); ++i) {
      glDrawElements(GL_TRIANGLES, range_counts_[i], GL_UNSIGNED_INT, range_offsets_[i]);
    }
  }
  return triangles;
}

}  // namespace lagoon
