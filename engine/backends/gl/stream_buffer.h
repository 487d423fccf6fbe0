// StreamArrayBuffer: one frame's vertices into a GL array buffer that is refilled every frame.
#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace lagoon {

// Uploads `bytes` of `data` into the array buffer bound now. The buffer is orphaned first (at
// `capacity` bytes, doubled or more when too small), so the driver hands out fresh memory
// instead of stalling until the last frame's draws are done with it.
inline void StreamArrayBuffer(const void* data, size_t bytes, size_t& capacity) {
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace lagoon
