// Press routing: UI hit testing in hierarchy order, physics picking, the play area.
#include "engine/input/pointer_router.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/input/play_area.h"
#include "engine/input/pointer_handler.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace lagoon {

namespace {

// Finds the one receiver of a press and keeps it until the press ends. Route runs once a frame: it
// serves the wheel, then lets the touch phase choose Press, Hold or Finish. Press tries UI, scene
// objects and play area in turn, and the first to accept is stored in receiver_ with a matching
// handle. Hold and Finish look only at that stored choice, so a press never changes hands midway.
// Handles are fetched anew on each frame and checked for null, since a receiver can disappear
// while it is pressed.
struct UiHit {
  Button* button = nullptr;  // the top-most button under the point so far
  bool blocked = false;      // something else that catches presses lies over it
  bool consumed = false;     // anything that catches presses lies under the point
  ScrollView* scroll = nullptr;  // the top-most scroll view whose viewport holds the point
};

// An object counts as within itself; the walk ends with false once it runs past the root.
bool IsWithin(const GameObject& object, const GameObject& ancestor) {
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

// Later in hierarchy order is drawn later, so it lies on top.
void HitUi(GameObject& object, Vec2 point, UiHit& hit) {
  // ActiveSelf is enough here because the walk starts at the roots and stops at the first inactive
  // object, so every parent has already passed this test.
  if (!object.ActiveSelf()) return;  // nothing below an inactive object is shown
  if (const auto* rect = object.GetComponent<RectTransform>(); rect != nullptr && rect->Enabled()) {
    Button* button = object.GetComponent<Button>();
    // A disabled button is treated as absent, but an image on the same object can still catch the
    // press.
    if (button != nullptr && !button->Enabled()) button = nullptr;
    const Image* image = object.GetComponent<Image>();
    const bool catches = button != nullptr || (image != nullptr && image->Enabled() && image->raycast_target);
    if (catches && rect->ContainsScreenPoint(point)) {
      hit.consumed = true;
      if (button != nullptr) {
        hit.button = button;
        // A button drawn later covers whatever blocked an earlier one, so the verdict starts
        // afresh with it.
        hit.blocked = false;
      } else if (hit.button != nullptr && !IsWithin(object, hit.button->Owner())) {
        hit.blocked = true;  // an image of the button itself (its icon, say) does not block it
      }
    }
  }
  if (auto* scroll = object.GetComponent<ScrollView>(); scroll != nullptr && scroll->Enabled()) {
    if (const RectTransform* port = scroll->Viewport(); port != nullptr && port->ContainsScreenPoint(point)) {
      // Later finds overwrite earlier ones, so with nested scroll views the inner one wins.
      hit.scroll = scroll;
    }
  }
  for (GameObject* child : object.Children()) HitUi(*child, point, hit);
}

bool IsOver(const Button& button, Vec2 point) {
  const auto* rect = button.Owner().GetComponent<RectTransform>();
  return rect != nullptr && rect->ContainsScreenPoint(point);
}

// Depth first, an object before its children, so the first enabled area in hierarchy order wins.
// An inactive object hides its whole subtree, while a disabled area does not stop the search below
// it.
PlayArea* FindPlayArea(const std::vector<GameObject*>& objects) {
  for (GameObject* object : objects) {
    if (!object->ActiveSelf()) continue;
    if (auto* area = object->GetComponent<PlayArea>(); area != nullptr && area->Enabled()) return area;
    if (PlayArea* found = FindPlayArea(object->Children())) return found;
  }
  return nullptr;
}

}  // namespace

void PointerRouter::RouteWheel() {
  const Vec2 notches = input_->WheelNotches();
  // Without wheel movement the walk over the whole UI tree is skipped.
  if (notches == Vec2(0.0f)) return;
  UiHit hit;
  for (GameObject* root : scene_->Roots()) HitUi(*root, input_->WheelPosition(), hit);
  if (hit.scroll != nullptr) hit.scroll->ScrollBy(notches);
}

// Dragging starts only beyond kDragPixels from the press point, but last_point_ follows the
// pointer before that too. Pressed at x = 100, then at 108 and 115: 8 pixels is still a tap, 15 is
// a drag, and the first DragBy gets 7, not 15, so the content does not jump.
void PointerRouter::DragScroll(Vec2 point) {
  ScrollView* scroll = scroll_.Get();
  if (scroll == nullptr) return;
  if (!scroll->dragging && glm::length(point - press_point_) > kDragPixels) {
    // Now a drag: the button under the finger will not click.
    scroll->dragging = true;
    if (Button* button = button_.Get()) button->pressed = false;
    button_ = Handle<Button>();
  }
  if (scroll->dragging) scroll->DragBy(point - last_point_);
  last_point_ = point;
}

void PointerRouter::Route() {
  RouteWheel();
  if (!input_->Touching()) {
    Reset();  // the touch went away without an end (a fresh router, a reset input)
    return;
  }
  const Vec2 point = input_->Position();
  switch (input_->Phase()) {
    case TouchPhase::Began: Press(point); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: Hold(point, input_->Phase()); break;
    case TouchPhase::Ended: Finish(point, true); break;
    case TouchPhase::Canceled: Finish(point, false); break;
  }
}

// Drops the current press without calling any binding. selected_ is left alone, because a
// selection outlasts the press that made it.
void PointerRouter::Reset() {
  if (Button* button = button_.Get()) button->pressed = false;
  if (ScrollView* scroll = scroll_.Get()) scroll->dragging = false;
  scroll_ = Handle<ScrollView>();
  receiver_ = Receiver::None;
  button_ = Handle<Button>();
  handler_ = Handle<PointerHandler>();
  play_area_ = Handle<PlayArea>();
}

void PointerRouter::Press(Vec2 point) {
  Reset();
  if (PressUi(point)) return;
  if (PressSceneObject(point)) return;
  PressPlayArea();
}

// Returns true when the UI keeps the press, even if no button will click: a blocking image, a
// button that is not interactable and an empty spot in a scroll viewport all stop it from reaching
// the scene.
bool PointerRouter::PressUi(Vec2 point) {
  UiHit hit;
  for (GameObject* root : scene_->Roots()) HitUi(*root, point, hit);
  Button* button = hit.blocked ? nullptr : hit.button;
  // A press anywhere else takes the selection away from the last clicked button.
  if (Button* selected = selected_.Get(); selected != nullptr && selected != button) {
    selected->selected = false;
    selected_ = Handle<Button>();
  }
  if (!hit.consumed && hit.scroll == nullptr) return false;
  receiver_ = Receiver::Ui;
  scroll_ = hit.scroll;
  press_point_ = point;
  last_point_ = point;
  // A button that is not interactable is not stored, so it neither looks pressed nor clicks later,
  // even if it becomes interactable before the release.
  if (button != nullptr && button->IsInteractable()) {
    button->pressed = true;
    button_ = button;
  }
  return true;
}

// Only the nearest hit counts. If neither it nor a parent has an active handler, the press goes on
// to the play area, not to objects farther along the ray.
bool PointerRouter::PressSceneObject(Vec2 point) {
  PhysicsWorld* physics = scene_->GetServices().physics;
  const Camera* camera = Camera::Main(*scene_);
  if (physics == nullptr || camera == nullptr) return false;
  RaycastHit hit;
  if (!physics->Raycast(camera->ScreenPointToRay(point), std::numeric_limits<float>::infinity(),
                        PhysicsWorld::kAllLayers, hit) ||
      hit.object == nullptr) {
    return false;
  }
  for (GameObject* object = hit.object; object != nullptr; object = object->Parent()) {
    auto* handler = object->GetComponent<PointerHandler>();
    // An inactive handler is passed over, and the search goes on with the parent.
    if (handler == nullptr || !handler->IsActiveAndEnabled()) continue;
    receiver_ = Receiver::SceneObject;
    handler_ = handler;
    Call(handler->on_press);
    return true;
  }
  return false;
}

bool PointerRouter::PressPlayArea() {
  PlayArea* area = FindPlayArea(scene_->Roots());
  if (area == nullptr) return false;
  receiver_ = Receiver::PlayArea;
  play_area_ = area;
  Call(area->on_press);
  return true;
}

// A scene object is called on every frame of the hold, moving or not, whereas the play area hears
// only of frames in which the pointer moved.
void PointerRouter::Hold(Vec2 point, TouchPhase phase) {
  switch (receiver_) {
    case Receiver::Ui:
      DragScroll(point);
      if (Button* button = button_.Get()) {
        // Dragged off, the button looks released; dragged back, pressed again.
        button->pressed = button->IsInteractable() && IsOver(*button, point);
      }
      break;
    case Receiver::SceneObject:
      if (PointerHandler* handler = handler_.Get(); handler != nullptr && handler->IsActiveAndEnabled()) {
        Call(handler->on_held);
      }
      break;
    case Receiver::PlayArea:
      if (PlayArea* area = play_area_.Get(); area != nullptr && phase == TouchPhase::Moved && area->IsActiveAndEnabled()) {
        Call(area->on_move);
      }
      break;
    case Receiver::None: break;
  }
}

void PointerRouter::Finish(Vec2 point, bool released) {
  // The last movement counts before the click is decided: a release more than kDragPixels away
  // inside a scroll view becomes a drag here and empties button_.
  if (released) DragScroll(point);
  // Take everything out first: the calls below may start another press's worth of changes.
  const Receiver receiver = receiver_;
  Button* button = button_.Get();
  PointerHandler* handler = handler_.Get();
  PlayArea* area = play_area_.Get();
  // Clears the pressed and dragging flags for a canceled press too, which then returns without
  // calling a binding.
  Reset();
  if (!released) return;
  switch (receiver) {
    case Receiver::Ui:
      // The release point is tested again, so a press that slid off the button does not click.
      if (button != nullptr && button->IsInteractable() && IsOver(*button, point)) {
        // Set before on_click runs, so the binding already finds the button selected. Any other
        // selected button lost its selection in PressUi.
        button->selected = true;
        selected_ = button;
        Call(button->on_click);
      }
      break;
    case Receiver::SceneObject:
      if (handler != nullptr && handler->IsActiveAndEnabled()) Call(handler->on_release);
      break;
    case Receiver::PlayArea:
      if (area != nullptr && area->IsActiveAndEnabled()) Call(area->on_release);
      break;
    case Receiver::None: break;
  }
}

// Invoke reports failure as text, empty when all went well; a failing binding is logged and
// routing carries on.
void PointerRouter::Call(const EventBinding& binding) {
  const std::string problem = binding.Invoke();
  if (!problem.empty()) scene_->GetLog().Write(problem);
}

}  // namespace lagoon
