// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0 with every function
// linked in by emscripten, so there is nothing to load and the answers are fixed.
#pragma once

#include <GLES3/gl3.h>

#include <cstring>

inline bool epoxy_is_desktop_gl() { return false; }
// ES 3.0, as epoxy reports it (major * 10 + minor).
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char* name) {
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (all == nullptr || name == nullptr || *name == '\0') return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool starts = at == all || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// Desktop GL's one call for many index ranges, which ES 3.0 lacks; the renderer asks for it
// only where it is told the extension is there, but it must still compile: one call a range.
inline void glMultiDrawElements(GLenum mode, const GLsizei* count, GLenum type, const void* const* indices,
                                GLsizei drawcount) {
  for (GLsizei i = 0; i < drawcount; ++i) glDrawElements(mode, count[i], type, indices[i]);
}
