// What each kind of tween reads from its target when it starts and writes to it as time
// goes: positions, one axis, rotations (Euler or quaternion), scale, jump arcs, a UI
// rectangle's anchored position, a plain float. Loops that add up (Incremental) and a
// yoyo's backward cycle are applied here too.
#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/tween/tween_impl.h"
#include "engine/ui/rect_transform.h"

namespace lagoon {

using tween_detail::ColdRecord;
using tween_detail::HotRecord;
using tween_detail::Kind;
namespace flag = tween_detail;

namespace {

template <class T>
T Lerp(T a, T b, float e) {
  // Exact at the ends: the last frame writes the end value itself, not a rounded sum.
  if (e == 1.0f) return b;
  return a + (b - a) * e;
}

// The rotation `q` applied `k` times (k may be fractional), taking the short way.
Quat QuatPower(Quat q, float k) {
  if (q.w < 0.0f) q = -q;
  const float half_angle = std::acos(std::clamp(q.w, -1.0f, 1.0f));
  const float s = std::sin(half_angle);
  if (s < 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(2.0f * half_angle * k, Vec3(q.x, q.y, q.z) / s);
}

}  // namespace

void TweenSystem::Impl::Capture(uint32_t i, GameObject* target) {
  HotRecord& h = hot[i];
  switch (h.kind) {
    case Kind::Move:
    case Kind::Jump: h.from = target->Position(); break;
    case Kind::MoveAxis: h.from.x = target->Position()[h.axis]; break;
    case Kind::LocalMove: h.from = target->LocalPosition(); break;
    case Kind::Scale: h.from = target->LocalScale(); break;
    case Kind::Rotate:
      if (h.rotate_mode == RotateMode::FullTurn) {
        h.from = target->Euler();
      } else {
        Cold(i).rotation_from = target->Rotation();
      }
      break;
    case Kind::LocalRotate:
      if (h.rotate_mode == RotateMode::FullTurn) {
        h.from = target->LocalEuler();
      } else {
        Cold(i).rotation_from = target->LocalRotation();
      }
      break;
    case Kind::AnchorPos: h.from = Vec3(Cold(i).rect->AnchoredPosition(), 0.0f); break;
    case Kind::Float:
    case Kind::Sequence: break;
  }
  h.flags |= flag::kCaptured;
}

void TweenSystem::Impl::Apply(uint32_t i, GameObject* target, int64_t cycle, float fraction) {
  const HotRecord& h = hot[i];
  // A yoyo's backward cycle is the forward one with time reversed, easing included.
  const bool backward = h.loop_type == LoopType::Yoyo && (cycle & 1) != 0;
  const float linear = backward ? 1.0f - fraction : fraction;
  const float eased = Evaluate(h.ease, linear);
  Vec3 from = h.from;
  Vec3 to = h.to;
  const float repeats = h.loop_type == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
  const bool by_quaternion =
      (h.kind == Kind::Rotate || h.kind == Kind::LocalRotate) && h.rotate_mode == RotateMode::Shortest;
  if (repeats != 0.0f && !by_quaternion) {
    const Vec3 step = (to - from) * repeats;
    from += step;
    to += step;
  }
  switch (h.kind) {
    case Kind::Move: target->SetPosition(Lerp(from, to, eased)); break;
    case Kind::MoveAxis: {
      Vec3 p = target->Position();
      p[h.axis] = Lerp(from.x, to.x, eased);
      target->SetPosition(p);
      break;
    }
    case Kind::LocalMove: target->SetLocalPosition(Lerp(from, to, eased)); break;
    case Kind::Scale: target->SetLocalScale(Lerp(from, to, eased)); break;
    case Kind::Rotate:
    case Kind::LocalRotate: {
      const bool local = h.kind == Kind::LocalRotate;
      if (!by_quaternion) {
        const Vec3 euler = Lerp(from, to, eased);
        if (local) {
          target->SetLocalEuler(euler);
        } else {
          target->SetEuler(euler);
        }
        break;
      }
      const ColdRecord& c = Cold(i);
      Quat a = c.rotation_from;
      Quat b = c.rotation_to;
      if (repeats != 0.0f) {
        const Quat turn = b * glm::inverse(a);
        a = QuatPower(turn, repeats) * c.rotation_from;
        b = QuatPower(turn, repeats + 1.0f) * c.rotation_from;
      }
      const Quat q = eased == 1.0f ? b : (eased == 0.0f ? a : glm::slerp(a, b, eased));
      if (local) {
        target->SetLocalRotation(q);
      } else {
        target->SetRotation(q);
      }
      break;
    }
    case Kind::Jump: {
      const ColdRecord& c = Cold(i);
      Vec3 p = Lerp(from, to, eased);
      // Arcs split the time evenly; each is a parabola that peaks at `power` halfway.
      const float arcs = linear * static_cast<float>(c.jumps);
      const float arc = std::min(std::floor(arcs), static_cast<float>(c.jumps - 1));
      const float u = arcs - arc;
      p.y += c.power * 4.0f * u * (1.0f - u);
      target->SetPosition(p);
      break;
    }
    case Kind::AnchorPos: {
      const Vec3 p = Lerp(from, to, eased);
      Cold(i).rect->SetAnchoredPosition(Vec2(p.x, p.y));
      break;
    }
    case Kind::Float: {
      const float value = Lerp(from.x, to.x, eased);
      Cold(i).setter(value);
      break;
    }
    case Kind::Sequence: break;
  }
}

}  // namespace lagoon
