// The screen-fitting components of game/util, their field lists and operations, and the
// depth request of the water camera.
#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/game_components.h"
#include "game/util/CameraFovControl.h"
#include "game/util/FpsDisplayScript.h"
#include "game/util/SafeAreaScript.h"
#include "game/util/Screenshot.h"
#include "game/util/WaterDepthCamera.h"

namespace lagoon {

// Hands component members to a FieldVisitor under fixed names, each marked as a setting, state or
// reference, and enters the component types in the registry. The water camera's depth request also
// lives here, run from its Start.
void CameraFovControl::DescribeFields(FieldVisitor& fields) {
  fields.Vector2("Aspect", Aspect, FieldKind::Setting);
  fields.Bool("OnUpdate", OnUpdate, FieldKind::Setting);
  fields.Float("fov", fov, FieldKind::Setting);
  fields.Float("c_fov", c_fov, FieldKind::State);
  fields.Float("c_base_aspect", c_base_aspect, FieldKind::State);
  fields.Float("c_current_aspect", c_current_aspect, FieldKind::State);
}

// The cached `_rt` is left out because Rect() looks it up again from the owner whenever the handle
// is empty.
void SafeAreaScript::DescribeFields(FieldVisitor& fields) {
  ReferenceListField(fields, "ActiveObjects", ActiveObjects);
  fields.Vector2("screenSize", screenSize, FieldKind::State);
  // The rectangle is visited as two vectors held in locals, so it must be rebuilt afterwards or
  // anything a visitor writes would be lost. Position (0, 60) and size (1080, 1800) become {0, 60,
  // 1080, 1800}.
  Vec2 at(safeareaRect.x, safeareaRect.y);
  Vec2 size(safeareaRect.width, safeareaRect.height);
  fields.Vector2("safeareaRect_position", at, FieldKind::State);
  fields.Vector2("safeareaRect_size", size, FieldKind::State);
  safeareaRect = PixelRect{at.x, at.y, size.x, size.y};
  // While this is false, the margin getters try to apply the safe area before they read the
  // layout.
  fields.Bool("ApplySafeAreaFlag", ApplySafeAreaFlag, FieldKind::State);
}

void FpsDisplayScript::DescribeFields(FieldVisitor& fields) {
  fields.Int("frameCount", frameCount, FieldKind::State);
  fields.Float("prevTime", prevTime, FieldKind::State);
  fields.Float("fps", fps, FieldKind::State);
  ReferenceField(fields, "text", text);
}

// Looks only on its own object; without a Camera there, nothing happens.
void WaterDepthCamera::Set() {
  // A depth mode set already (by the scene or another component) is left as it is.
  Camera* camera = Owner().GetComponent<Camera>();
  if (camera != nullptr && !camera->depth_texture) camera->depth_texture = true;
}

void RegisterGameUtilComponents(ComponentRegistry& registry) {
  registry.Register<CameraFovControl>().Operation("fieldOfView", &CameraFovControl::fieldOfView);
  registry.Register<SafeAreaScript>();
  registry.Register<FpsDisplayScript>();
  registry.Register<WaterDepthCamera>();
  registry.Register<Screenshot>();
}

}  // namespace lagoon
