// Canvas: the root of a screen UI. Its own rectangle covers the share of the screen its
// anchors give (the whole screen unless a safe area narrows it): its object sits at that
// rectangle's pivot, scaled by the scale factor, so its children's canvas units become screen
// pixels. The scale factor fits the reference resolution to the screen by width, by height
// or a logarithmic blend of the two, and is re-fitted whenever the screen size changes.
#pragma once

#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class RectTransform;

class Canvas : public Component {
  LAGOON_COMPONENT(Canvas)

 public:
  // Lays out before any game code reads UI positions in its Update.
  int ExecutionOrder() const override { return -10000; }
  void DescribeFields(FieldVisitor& fields) override;
  void Awake() override;
  void Update() override;

  // The scale factor for a screen, reference resolution and match (0 = width, 1 = height).
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
  // Re-fits to the screen if the screen or the settings changed since the last fit (or always).
  void Refresh(bool force = false);
  RectTransform* GetRectTransform() const;            // the one on the canvas's object, if any

  Vec2 reference_resolution{1080.0f, 1920.0f};
  float match_width_or_height = 0.0f;
  // A Camera, or none. UI is placed in screen pixels, so no conversion needs it; kept for the
  // scene, by type name so the UI does not depend on the renderer.
  Handle<Component> world_camera;
  float scale_factor = 1.0f;

 private:
  void Fit(Vec2 screen);
  void PlaceLoadedElements(GameObject& object);

  bool fitted_ = false;
  bool rect_claimed_ = false;  // the rectangle's anchors have been set to the whole screen
  Vec2 fitted_screen_{0.0f};
  Vec2 fitted_reference_{0.0f};
  float fitted_match_ = 0.0f;
};

}  // namespace lagoon
