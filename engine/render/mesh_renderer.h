// MeshRenderer: draws one procedural mesh at its object's transform, with a colour and a
// material, and a set of generic deformation parameters the vertex shader applies along the
// mesh's local Z axis (a swimming body's beat, bend, roll and pitch). ParticleLook says how
// a ParticleSystem on the same object looks. Neither knows any particular game.
#pragma once

#include <string>

#include "engine/base/vec.h"
#include "engine/scene/component.h"

namespace lagoon {

class ComponentRegistry;

// The deformation of a mesh: what a pose is made of. All zero is the rest pose.
struct MeshPose {
  float wave_amplitude = 0.0f;  // height of the travelling beat at the back end (units)
  float wave_speed = 0.0f;      // beats per second
  float roll = 0.0f;            // degrees about local Z
  float pitch = 0.0f;           // degrees about local X, nose up positive
  float bend = 0.0f;            // sideways curve, degrees over the body's length
  float mouth_open = 0.0f;      // 0 closed .. 1 open (front lower part hinges down)
  float bob = 0.0f;             // vertical offset in units
};

// Linear blend of every parameter; t in [0, 1].
MeshPose BlendPose(const MeshPose& from, const MeshPose& to, float t);
// The fraction of the way an exponential ease covers in `delta_seconds` at `rate` per second
// (frame-rate independent): 1 - exp(-rate * dt), 0 for a non-positive step.
float SmoothingFactor(float rate, float delta_seconds);
// Where the vertex shader moves a rest-pose point of a body spanning local z in
// [z_back, z_front] when the beat is at `phase` (in beats); its CPU twin, for tests.
Vec3 DeformPoint(const MeshPose& pose, Vec3 point, float z_back, float z_front, float phase);

enum class MeshMaterial { Lit, Water, Unlit };

class MeshRenderer : public Component {
  LAGOON_COMPONENT(MeshRenderer)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  // Advances the beat by wave_speed, so that easing the speed never makes the tail jump.
  void Update() override;
  MeshMaterial Material() const;  // from `material`; unknown names read as Lit

  std::string mesh = "cube";     // a name BuildMesh knows
  std::string material = "lit";  // "lit" | "water" | "unlit"
  Vec3 color{1.0f};              // multiplies the mesh's vertex colours
  float alpha = 1.0f;            // water: opacity of deep water
  MeshPose pose;                 // written each frame by whoever animates the object
  float wave_phase = 0.0f;       // beats so far, kept in [0, 1)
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

// Registers MeshRenderer and ParticleLook.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace lagoon
