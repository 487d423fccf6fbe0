// MeshRenderer: draws one mesh of the renderer's mesh library at its object's transform, with
// a colour, a material and a generic deformation (MeshDeform) the vertex shader applies.
// ParticleLook says how a ParticleSystem on the same object looks. Neither knows any
// particular game.
#pragma once

#include <string>

#include "engine/base/vec.h"
#include "engine/mesh/mesh_deform.h"
#include "engine/scene/component.h"

namespace lagoon {

// The fraction of the way an exponential ease covers in `delta_seconds` at `rate` per second
// (frame-rate independent): 1 - exp(-rate * dt), 0 for a non-positive step. For whoever eases
// a deformation from one shape to the next.
float SmoothingFactor(float rate, float delta_seconds);

enum class MeshMaterial { Lit, Water, Unlit };

class MeshRenderer : public Component {
  LAGOON_COMPONENT(MeshRenderer)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  // Advances the wave by wave_speed, so that easing the speed never makes the wave jump.
  void Update() override;
  MeshMaterial Material() const;  // from `material`; unknown names read as Lit

  std::string mesh = "cube";     // a name in the renderer's mesh library
  std::string material = "lit";  // "lit" | "water" | "unlit"
  Vec3 color{1.0f};              // multiplies the mesh's vertex colours
  float alpha = 1.0f;            // water: opacity of deep water; else below 1 fades the mesh out
  MeshDeform deform;             // written each frame by whoever animates the object
  // Drawn scaled about the object's origin, then moved in world units, on top of its
  // transform: for a look that must not change where the object is.
  float draw_scale = 1.0f;
  Vec3 draw_offset{0.0f};
  float wave_phase = 0.0f;       // waves so far, kept in [0, 1)
};

enum class ParticleShape { Spray, Ring, Sparkle, Heart };

class ParticleLook : public Component {
  LAGOON_COMPONENT(ParticleLook)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  ParticleShape Shape() const;  // from `shape`; unknown names read as Spray

  std::string shape = "spray";  // "spray" | "ring" | "sparkle" | "heart"
  Vec3 color{1.0f};
  float size = 0.25f;           // billboard size in units
  float rate = 30.0f;           // particles per second
  float lifetime = 0.8f;        // seconds
  float speed = 3.0f;           // units per second at birth
  float spread = 0.5f;          // spray cone width / ring radius growth
  float gravity = 6.0f;         // units per second squared, downwards
};

}  // namespace lagoon
