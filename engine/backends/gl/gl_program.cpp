// Shader program building, with the driver's log in the error when it fails.
#include "engine/backends/gl/gl_program.h"

#include <vector>

namespace lagoon {

namespace {

// Turns source pieces into a linked program in three steps, each of which can stop the build:
// vertex stage, fragment stage, link. Compile hands back 0 and fills the caller's log on failure,
// and Build wraps that text with the program's name and the stage. Shaders live only until the
// link, while the program belongs to the object until its destructor. All of it needs a current GL
// context, the header choice included, as that asks which kind of context is running.
std::string InfoLog(GLuint object, bool is_program) {
  GLint length = 0;
  if (is_program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The length counts the closing null, so 1 already means an empty log.
  if (length <= 1) return "no log";
  std::vector<char> text(static_cast<size_t>(length));
  if (is_program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint Compile(GLenum stage, std::initializer_list<const char*> pieces, std::string& log) {
  std::vector<const char*> sources(pieces);
  const GLuint shader = glCreateShader(stage);
  if (shader == 0) {
    log = "glCreateShader failed";
    return 0;
  }
  // With no lengths given, each piece must be null-terminated; GL joins them in order as one
  // source.
  glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* ShaderHeader() {
  return epoxy_is_desktop_gl() ? "#version 330 core\n"
                               : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                 "precision highp sampler2D;\n";
}

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

Status GlProgram::Build(const std::string& name, std::initializer_list<const char*> vertex,
                        std::initializer_list<const char*> fragment) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
  if (vs == 0) {
    return Fail("shader \"" + name + "\" (vertex): " + log);
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
  if (fs == 0) {
    glDeleteShader(vs);
    return Fail("shader \"" + name + "\" (fragment): " + log);
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // An attached shader is only marked here and goes when the program does, so this is right
  // whether or not the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log has to be copied out before the program that holds it is deleted.
    std::string link_log = InfoLog(id_, true);
    glDeleteProgram(id_);
    // Keeps the destructor from deleting the same name again.
    id_ = 0;
    return Fail("shader \"" + name + "\" (link): " + link_log);
  }
  const GLuint block = glGetUniformBlockIndex(id_, "Frame");
  // A program that doesn't use the block reports GL_INVALID_INDEX and is left as it is.
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(id_, block, 0);
  // glUniform1i sets the program in use, so it must be bound first; the value then stays with the
  // program.
  glUseProgram(id_);
  if (const GLint sampler = glGetUniformLocation(id_, "u_scene_depth"); sampler >= 0) glUniform1i(sampler, 0);
  glUseProgram(0);
  return {};
}

}  // namespace lagoon
