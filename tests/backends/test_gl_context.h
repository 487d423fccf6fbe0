// The kind of GL context the GL tests draw on: desktop 3.3 core, or OpenGL ES 3.0 when
// LAGOON_TEST_GL=es (ctest runs the GL tests both ways, the second as es.*).
#pragma once

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace lagoon {

inline bool TestsAskForGlEs() {
  const char* gl = std::getenv("LAGOON_TEST_GL");
  return gl != nullptr && std::string_view(gl) == "es";
}

// Before the window is made: the context attributes of the kind asked for.
inline void AskForTestGlContext() {
  const bool es = TestsAskForGlEs();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
}

// "" when the current context is the kind asked for, else what came instead: a run meant
// for ES that quietly drew on desktop GL would prove nothing.
inline std::string TestGlContextProblem() {
  if (epoxy_is_desktop_gl() != TestsAskForGlEs()) return {};
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(TestsAskForGlEs() ? "asked for OpenGL ES 3.0" : "asked for OpenGL 3.3 core") + ", got " +
         (version != nullptr ? version : "no context");
}

// Reads level 0 of an RGBA texture of that size into `rgba`, its first row first, through a
// framebuffer: ES has no glGetTexImage. Leaves the framebuffer bindings as they were.
inline void ReadTexture(GLuint texture, int width, int height, void* rgba) {
  GLint read_before = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_before);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_before));
  glDeleteFramebuffers(1, &fbo);
}

}  // namespace lagoon
