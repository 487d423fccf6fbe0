// The dolphin's model: body sections, the smile, a mouth that opens, fins with an aerofoil
// section, and eyes.
#include "game/dolphin/DolphinMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lagoon {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTail = -1.12f;  // where the tail stock ends and the flukes begin
constexpr float kNose = 1.225f;  // the rostrum's tip, where the mouth point sits

// The body, section by section along z: half-width, height above and depth below the
// mouth's line. The melon rises steeply behind the short rostrum; the tail stock is
// flattened sideways, taller than it is wide.
constexpr std::array<Vec2, 12> kHalfWidth = {{{kTail, 0.03f}, {-0.95f, 0.055f}, {-0.6f, 0.13f}, {-0.2f, 0.3f},
                                              {0.2f, 0.37f}, {0.55f, 0.34f}, {0.8f, 0.25f}, {0.92f, 0.16f},
                                              {1.0f, 0.1f}, {1.12f, 0.075f}, {1.2f, 0.045f}, {kNose, 0.0f}}};
constexpr std::array<Vec2, 13> kTop = {{{kTail, 0.05f}, {-0.95f, 0.09f}, {-0.6f, 0.19f}, {-0.2f, 0.34f},
                                        {0.2f, 0.38f}, {0.55f, 0.37f}, {0.78f, 0.31f}, {0.88f, 0.23f},
                                        {0.96f, 0.12f}, {1.02f, 0.075f}, {1.12f, 0.06f}, {1.2f, 0.035f},
                                        {kNose, 0.0f}}};
constexpr std::array<Vec2, 11> kBottom = {{{kTail, 0.04f}, {-0.95f, 0.07f}, {-0.6f, 0.15f}, {-0.2f, 0.3f},
                                           {0.2f, 0.34f}, {0.55f, 0.29f}, {0.8f, 0.18f}, {0.95f, 0.1f},
                                           {1.1f, 0.06f}, {1.2f, 0.03f}, {kNose, 0.0f}}};

const Vec3 kBack(0.33f, 0.41f, 0.52f);
const Vec3 kBelly(0.9f, 0.92f, 0.95f);
const Vec3 kFin(0.29f, 0.36f, 0.46f);
const Vec3 kSmile(0.2f, 0.23f, 0.28f);
const Vec3 kPalate(0.3f, 0.09f, 0.12f);
const Vec3 kTongue(0.78f, 0.4f, 0.45f);
constexpr float kLipParting = 0.006f;  // below the deformation's 0.004 fade: the lip turns whole

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A point on the body's section at z, `angle` radians round from the top.
Vec3 BodyPoint(float z, float angle) {
  const float c = std::cos(angle);
  const float height = c > 0.0f ? Profile(kTop, z) : Profile(kBottom, z);
  return Vec3(std::sin(angle) * Profile(kHalfWidth, z), c * height, z);
}

// The smile: a dark line on the mouth's parting line (y = 0) that curves up towards the eye
// at the corner of the mouth, so the face reads even with the mouth shut.
bool OnSmile(Vec3 p) {
  if (p.z < 0.8f || p.z > 1.21f || std::abs(p.x) < 0.012f) return false;
  const float line = 0.035f * Smooth(0.93f, 0.8f, p.z);
  return std::abs(p.y - line) < 0.011f;
}

Vec3 BodyColor(Vec3 p, Vec3 n) {
  if (OnSmile(p)) return kSmile;
  // Countershaded: dark back, pale belly, a soft line between them along the flanks.
  return glm::mix(kBelly, kBack, Smooth(-0.3f, 0.35f, n.y + 0.15f * Smooth(0.5f, -0.6f, p.z)));
}

// A fin from `root` to `tip`: an aerofoil section `chord` long along `chord_dir` and
// `thickness` thick, both tapering to a rounded tip; `sweep` pulls the middle of the span
// along -chord_dir so the fin curves back.
void AddFin(MeshData& mesh, Vec3 root, Vec3 tip, Vec3 chord_dir, float chord, float thickness, float sweep) {
  const Vec3 span = tip - root;
  const Vec3 across = glm::normalize(glm::cross(span, chord_dir));
  AddSurface(
      mesh, 20, 10,
      [=](float u, float v) {
        const float angle = u * 2.0f * kPi;
        const float taper = std::sqrt(std::max(1.0f - v * v, 0.0f));
        const Vec3 centre = root + span * v - chord_dir * (sweep * v * v);
        const float along = std::cos(angle) * 0.5f * chord * taper * (1.0f - 0.35f * v);
        // Round at the leading edge (cos > 0), thin at the trailing one.
        const float side = std::sin(angle) * 0.5f * thickness * taper * (0.6f + 0.4f * std::cos(angle));
        return centre + chord_dir * along + across * side;
      },
      [](Vec3, Vec3, float, float) { return kFin; });
}

void AddEye(MeshData& mesh, Vec3 centre, Vec3 outward) {
  auto ball = [&](Vec3 at, float radius, Vec3 color) {
    AddSurface(
        mesh, 14, 10,
        [=](float u, float v) {
          const float theta = v * kPi, phi = u * 2.0f * kPi;
          return at + radius * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        },
        [color](Vec3, Vec3, float, float) { return color; });
  };
  ball(centre, 0.048f, Vec3(0.04f, 0.05f, 0.07f));
  // The highlight: a small bright speck up and forward on the eye's outer side.
  ball(centre + outward * 0.036f + Vec3(0.0f, 0.022f, 0.018f), 0.014f, Vec3(1.0f));
}

}  // namespace

void BuildDolphinMesh(MeshData& mesh) {
  // Fins and flukes first: the flukes set how far back the mesh reaches, and with it where
  // the deformation hinges the lower jaw.
  // Dorsal fin: tall, curved back, rooted in the back behind the middle.
  AddFin(mesh, Vec3(0.0f, 0.28f, -0.12f), Vec3(0.0f, 0.7f, -0.38f), Vec3(0.0f, 0.0f, 1.0f), 0.55f, 0.15f, 0.22f);
  for (float side : {-1.0f, 1.0f}) {
    // Pectoral fins: down, out and back from behind the head.
    AddFin(mesh, Vec3(side * 0.22f, -0.18f, 0.42f), Vec3(side * 0.64f, -0.42f, 0.1f),
           glm::normalize(Vec3(0.0f, 0.15f, 1.0f)), 0.3f, 0.09f, 0.1f);
    // Flukes: flat, wide, swept back from the tail stock.
    AddFin(mesh, Vec3(0.0f, 0.0f, kTail + 0.02f), Vec3(side * 0.5f, 0.0f, kTail - 0.26f), Vec3(0.0f, 0.0f, 1.0f),
           0.26f, 0.09f, 0.08f);
  }
  ComputeBounds(mesh);
  const float hinge = JawHinge(mesh.bounds_min.z);

  // The body behind the jaw's hinge: one closed tube.
  AddSurface(
      mesh, 48, 62,
      [hinge](float u, float v) { return BodyPoint(kTail + (hinge - kTail) * v, u * 2.0f * kPi); },
      [](Vec3 p, Vec3 n, float, float) { return BodyColor(p, n); });
  // In front of it the head parts along the mouth: the upper half with the palate under it,
  // the lower jaw with the floor of the mouth on it. The lower lip sits a hair below the upper
  // one, so the hinge turns all of the jaw and the mouth opens to the inside.
  const auto along = [hinge](float v) { return hinge + (kNose - hinge) * v; };
  const auto lip_parting = [hinge](float z) { return kLipParting * Smooth(hinge, hinge + 0.04f, z); };
  AddSurface(
      mesh, 24, 16, [along](float u, float v) { return BodyPoint(along(v), (u - 0.5f) * kPi); },
      [](Vec3 p, Vec3 n, float, float) { return BodyColor(p, n); });
  AddSurface(
      mesh, 24, 16,
      [along, lip_parting](float u, float v) {
        Vec3 p = BodyPoint(along(v), (u + 0.5f) * kPi);
        p.y = std::min(p.y, 0.0f) - lip_parting(p.z);
        return p;
      },
      [](Vec3 p, Vec3 n, float, float) { return BodyColor(p, n); });
  AddSurface(
      mesh, 8, 16,
      [along](float u, float v) {
        const float z = along(v);
        return Vec3((2.0f * u - 1.0f) * Profile(kHalfWidth, z), 0.0f, z);
      },
      [](Vec3, Vec3, float, float) { return kPalate; });
  AddSurface(
      mesh, 8, 16,
      [along, lip_parting](float u, float v) {
        const float z = along(v);
        return Vec3((1.0f - 2.0f * u) * Profile(kHalfWidth, z), -lip_parting(z), z);
      },
      [](Vec3 p, Vec3, float, float) { return glm::mix(kPalate, kTongue, Smooth(0.0f, 0.6f, 1.0f - std::abs(p.x) / 0.1f)); });

  for (float side : {-1.0f, 1.0f}) {
    // Eyes just above and behind the corner of the mouth, set into the flank.
    const float eye_z = 0.74f, eye_y = 0.075f;
    const float angle = std::acos(std::clamp(eye_y / Profile(kTop, eye_z), -1.0f, 1.0f));
    const Vec3 surface = BodyPoint(eye_z, angle);
    const Vec3 outward = glm::normalize(Vec3(0.8f, 0.25f, 0.3f) * Vec3(side, 1.0f, 1.0f));
    AddEye(mesh, Vec3(side * surface.x * 0.93f, eye_y, eye_z), outward);
  }
}

float JawHinge(float z_back) { return kNose - (kNose - z_back) / 6.0f; }

Vec2 DolphinSpan() {
  static const Vec2 span = [] {
    MeshData mesh;
    BuildDolphinMesh(mesh);
    ComputeBounds(mesh);
    return Vec2(mesh.bounds_min.z, mesh.bounds_max.z);
  }();
  return span;
}

}  // namespace lagoon
