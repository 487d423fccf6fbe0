// PointerRouter: hands each press to the one thing it is for, for its whole life. On the
// first frame of a press it asks, in order: the UI (the top-most button or raycast-target
// image under the pointer), the scene objects (a ray from the main camera; the nearest hit's
// first PointerHandler, looking up through its parents), then the play area. The receiver
// keeps the press until it ends: a button clicks when released over it, a pointer handler
// is held each frame, the play area follows the moves. A canceled press ends quietly.
// A press inside a scroll view's viewport also drags it; once it has moved further than a
// tap would, it is a drag only and clicks no button. The wheel scrolls the scroll view
// under the pointer.
// The session calls Route() in FramePhase::Input, after Input::BeginFrame.
#pragma once

#include "engine/base/vec.h"
#include "engine/input/input.h"
#include "engine/scene/handle.h"

namespace lagoon {

class Button;
class EventBinding;
class PlayArea;
class PointerHandler;
class ScrollView;
class Scene;

class PointerRouter {
 public:
  PointerRouter(Scene& scene, Input& input) : scene_(&scene), input_(&input) {}

  void Route();

  static constexpr float kDragPixels = 12.0f;  // further than this, a press is a drag

 private:
  enum class Receiver { None, Ui, SceneObject, PlayArea };

  void Press(Vec2 point);
  bool PressUi(Vec2 point);
  bool PressSceneObject(Vec2 point);
  bool PressPlayArea();
  void Hold(Vec2 point, TouchPhase phase);
  void Finish(Vec2 point, bool released);
  void Call(const EventBinding& binding);
  void Reset();
  void RouteWheel();
  void DragScroll(Vec2 point);

  Scene* scene_;
  Input* input_;
  Receiver receiver_ = Receiver::None;
  Handle<Button> button_;
  Handle<Button> selected_;
  Handle<PointerHandler> handler_;
  Handle<PlayArea> play_area_;
  Handle<ScrollView> scroll_;
  Vec2 press_point_{0.0f};
  Vec2 last_point_{0.0f};
};

}  // namespace lagoon
