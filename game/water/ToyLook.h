// ToyLook: keeps a toy from filling the screen. A toy flying back to the player passes just
// below the camera, where its size on the screen would grow without bound; this draws it
// smaller there, so that it is never wider than a share of the screen. Only the drawing
// changes: the toy's transform stays where the throw puts it.
#pragma once

#include "engine/base/vec.h"
#include "engine/scene/component.h"

namespace lagoon {

class Camera;

// The widest a toy is drawn, as a share of the screen's width.
inline constexpr float kToyMaxScreenShare = 0.4f;

// How wide, in pixels, a ball of `radius` around `centre` looks through `camera` (its
// outline, off the axis too); 0 behind the camera.
float ToyDrawnWidthBound(const Camera& camera, Vec3 centre, float radius);

// The drawn scale that keeps that ball within kToyMaxScreenShare of the screen: 1 when it is
// narrower already, 0 at or behind the camera.
float ToyDrawScale(const Camera& camera, Vec3 centre, float radius);

class ToyLook : public Component {
  LAGOON_COMPONENT(ToyLook)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void LateUpdate() override;

  float radius = 0.6f;  // of a ball around the object's origin that holds its model
};

}  // namespace lagoon
