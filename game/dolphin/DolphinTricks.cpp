// DolphinTricks: each trick's motion as a function of its time. The times fit the rules' cues:
// the leap comes back down as its end sound plays, the high leap takes off as its wake stops
// and lands as its dive splash starts, the tail stand sinks as the rules bring it back down.
#include "game/dolphin/DolphinTricks.h"

#include <algorithm>
#include <cmath>

namespace lagoon {

namespace {

constexpr float kPi = 3.14159265358979f;

float Ease(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

// 0 outside [from, to]; up to 1 and back down along half a sine inside.
float Hump(float t, float from, float to) {
  if (t <= from || t >= to) return 0.0f;
  return std::sin(kPi * (t - from) / (to - from));
}

// A leap: the body dips from `dip_from` to gather speed, leaves the water at `off` along a
// parabola `height` high, is back in at `in` and dives under until `under_to`.
struct LeapPath {
  float dip_from, off, in, under_to;
  float height, dip;
};

float LeapRise(const LeapPath& leap, float t) {
  if (t < leap.off) return -leap.dip * Hump(t, leap.dip_from, leap.off);
  if (t < leap.in) {
    const float u = (t - leap.off) / (leap.in - leap.off);
    return leap.height * 4.0f * u * (1.0f - u);
  }
  return -leap.dip * Hump(t, leap.in, leap.under_to);
}

DolphinPose LeapMotion(const LeapPath& leap, const TrickMoment& moment) {
  constexpr float kForward = 4.0f;  // units a second along the lap: how steep a climb looks
  constexpr float kStep = 1.0f / 240.0f;
  const float t = moment.seconds;
  DolphinPose pose;
  pose.rise = LeapRise(leap, t);
  // The nose points along the flight: up on the climb, level at the top, down into the water.
  const float climb = (LeapRise(leap, t + kStep) - LeapRise(leap, t - kStep)) / (2.0f * kStep);
  pose.pitch = std::atan2(climb, kForward) * 180.0f / kPi;
  // In the air the tail stops beating.
  const bool flying = t > leap.off && t < leap.in;
  pose.tail_amplitude = flying ? -1.0f : 0.0f;
  return pose;
}

DolphinPose Leap(const TrickMoment& moment) { return LeapMotion({0.85f, 1.45f, 2.6f, 3.25f, 1.6f, 0.3f}, moment); }

DolphinPose HighLeap(const TrickMoment& moment) {
  return LeapMotion({1.1f, 1.8f, 2.8f, 3.5f, 3.0f, 0.45f}, moment);
}

// Once round about the body's length, belly up halfway, lifted a little so the belly shows.
DolphinPose Roll(const TrickMoment& moment) {
  DolphinPose pose;
  pose.roll = 360.0f * Ease((moment.seconds - 0.2f) / 2.5f);
  pose.rise = 0.1f * Hump(moment.seconds, 0.2f, 2.7f);
  return pose;
}

// Racing round: leaning into the way it is carried, porpoising at the surface with quick short strokes.
DolphinPose FastLap(const TrickMoment& moment) {
  const float t = moment.seconds;
  const float held = Ease(t / 0.4f) * Ease((2.9f - t) / 0.4f);
  const float stroke = 2.0f * kPi * 1.8f * t;
  DolphinPose pose;
  pose.roll = -1.5f * moment.bend * held;  // the back leans the way the lap carries it
  pose.rise = 0.08f * std::sin(stroke) * held;
  pose.pitch = 9.0f * std::cos(stroke) * held;
  return pose;
}

// Up on the tail, the flukes just under the surface beating fast to hold it there, swaying a
// little, until the rules bring the dolphin back down.
DolphinPose TailStand(const TrickMoment& moment) {
  constexpr float kUpright = 82.0f;
  constexpr float kFlukesToMiddle = 1.38f;  // along the body
  constexpr float kFlukesUnder = 0.08f;     // how deep the flukes stay
  const float t = moment.seconds;
  const float held = Ease(t / 0.6f) * Ease((3.7f - t) / 0.6f);
  DolphinPose pose;
  pose.pitch = held * (kUpright + 4.0f * std::sin(2.0f * kPi * 1.1f * t));
  // However far up it stands, only as high as keeps the flukes in the water; once the rules
  // bring it down faster than it leans back, it sinks with them instead of hovering.
  const float flukes_below = kFlukesToMiddle * std::sin(pose.pitch * kPi / 180.0f);
  const float lift = flukes_below - kFlukesUnder - moment.above_water;
  pose.rise = t < 3.0f ? std::max(0.0f, lift) : lift;
  pose.tail_speed = 1.0f * held;
  pose.bend = -moment.bend * held;  // straight up, whatever the turn
  return pose;
}

}  // namespace

TrickMotion TrickMotionFor(std::string_view flag) {
  if (flag == "isHighspeedSwimming") return FastLap;
  if (flag == "isSupineSwimming") return Roll;
  if (flag == "isJump") return Leap;
  if (flag == "isTreadWater") return TailStand;
  if (flag == "isHiJump") return HighLeap;
  return nullptr;  // the spin turns on the spot through the rules' own turn
}

DolphinPose AddPose(const DolphinPose& a, const DolphinPose& b) {
  DolphinPose out;
  out.tail_amplitude = a.tail_amplitude + b.tail_amplitude;
  out.tail_speed = a.tail_speed + b.tail_speed;
  out.roll = a.roll + b.roll;
  out.pitch = a.pitch + b.pitch;
  out.bend = a.bend + b.bend;
  out.mouth_open = a.mouth_open + b.mouth_open;
  out.bob = a.bob + b.bob;
  out.rise = a.rise + b.rise;
  return out;
}

}  // namespace lagoon
