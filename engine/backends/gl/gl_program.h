// A linked GL shader program built from source pieces; errors name the program and stage.
#pragma once

#include <initializer_list>
#include <string>

#include <epoxy/gl.h>

#include "engine/base/result.h"

namespace lagoon {

// The version line every shader starts with: GLSL 3.30 core, or ES 3.00 where that is the
// context (the shaders keep to what both have), with high precision throughout, as desktop
// GL has it: a phone's medium floats would band the sky and its medium ints misplace pixels.
const char* ShaderHeader();

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // Compiles the concatenated pieces of each stage and links them; binds the Frame block to
  // binding 0 and the sampler u_scene_depth to unit 0. The failure says which program and
  // stage and why.
  Status Build(const std::string& name, std::initializer_list<const char*> vertex,
               std::initializer_list<const char*> fragment);
  GLuint Id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace lagoon
