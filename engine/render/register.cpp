// The render module's components and their field lists: MeshRenderer, ParticleLook,
// SpriteRenderer, Camera.
#include "engine/register.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace lagoon {

void MeshRenderer::DescribeFields(FieldVisitor& fields) {
  fields.String("mesh", mesh, FieldKind::Setting);
  fields.String("material", material, FieldKind::Setting);
  fields.Vector3("color", color, FieldKind::Setting);
  fields.Float("alpha", alpha, FieldKind::Setting);
  fields.Float("wave_amplitude", deform.wave_amplitude, FieldKind::Setting);
  fields.Float("wave_speed", deform.wave_speed, FieldKind::Setting);
  fields.Float("roll", deform.roll, FieldKind::Setting);
  fields.Float("pitch", deform.pitch, FieldKind::Setting);
  fields.Float("bend", deform.bend, FieldKind::Setting);
  fields.Float("hinge_open", deform.hinge_open, FieldKind::Setting);
  fields.Float("bob", deform.bob, FieldKind::Setting);
  fields.Float("wave_phase", wave_phase, FieldKind::State);
  fields.Float("draw_scale", draw_scale, FieldKind::State);
  fields.Vector3("draw_offset", draw_offset, FieldKind::State);
}

void ParticleLook::DescribeFields(FieldVisitor& fields) {
  fields.String("shape", shape, FieldKind::Setting);
  fields.Vector3("color", color, FieldKind::Setting);
  fields.Float("size", size, FieldKind::Setting);
  fields.Float("rate", rate, FieldKind::Setting);
  fields.Float("lifetime", lifetime, FieldKind::Setting);
  fields.Float("speed", speed, FieldKind::Setting);
  fields.Float("spread", spread, FieldKind::Setting);
  fields.Float("gravity", gravity, FieldKind::Setting);
}

void SpriteRenderer::DescribeFields(FieldVisitor& fields) {
  fields.String("sprite", sprite, FieldKind::Setting);
  ColorField(fields, color, FieldKind::Setting);
  fields.Float("size", size, FieldKind::Setting);
}

void Camera::DescribeFields(FieldVisitor& fields) {
  fields.Float("field_of_view", field_of_view, FieldKind::Setting);
  fields.Float("near_clip", near_clip, FieldKind::Setting);
  fields.Float("far_clip", far_clip, FieldKind::Setting);
  fields.Bool("depth_texture", depth_texture, FieldKind::Setting);
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<MeshRenderer>();
  registry.Register<ParticleLook>();
  registry.Register<SpriteRenderer>();
  registry.Register<Camera>();
}

}  // namespace lagoon
