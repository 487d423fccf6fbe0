// The dolphin's model: body profile, fins, flukes and eyes.
#include "game/dolphin/DolphinMesh.h"

#include <array>
#include <cmath>

namespace lagoon {

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

void BuildDolphinMesh(MeshData& mesh) {
  static constexpr std::array<Vec2, 10> kRadius = {{{-1.2f, 0.03f},
                                                    {-1.0f, 0.06f},
                                                    {-0.6f, 0.17f},
                                                    {-0.1f, 0.33f},
                                                    {0.3f, 0.36f},
                                                    {0.65f, 0.3f},
                                                    {0.88f, 0.2f},
                                                    {1.0f, 0.1f},
                                                    {1.12f, 0.065f},
                                                    {1.22f, 0.01f}}};
  const Vec3 back(0.3f, 0.4f, 0.52f);
  const Vec3 belly(0.86f, 0.89f, 0.92f);
  AddLathe(mesh, -1.2f, 1.22f, kRadius, 1.1f, back, belly);
  // Dorsal fin, swept back.
  AddThinTriangle(mesh, Vec3(0.0f, 0.37f, 0.25f), Vec3(0.0f, 0.33f, -0.25f), Vec3(0.0f, 0.72f, -0.42f),
                  Vec3(0.03f, 0.0f, 0.0f), back);
  // Flippers, down and back.
  for (float side : {-1.0f, 1.0f}) {
    AddThinTriangle(mesh, Vec3(side * 0.24f, -0.2f, 0.6f), Vec3(side * 0.26f, -0.2f, 0.3f),
                    Vec3(side * 0.6f, -0.42f, 0.1f), Vec3(0.0f, 0.025f, 0.0f), back * 0.9f);
  }
  // Tail flukes, flat and wide.
  for (float side : {-1.0f, 1.0f}) {
    AddThinTriangle(mesh, Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 0.0f, -1.2f), Vec3(side * 0.5f, 0.0f, -1.38f),
                    Vec3(0.0f, 0.025f, 0.0f), back * 0.9f);
  }
  // Eyes: small dark bumps on the sides of the head.
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 centre(side * 0.2f, 0.07f, 0.86f);
    AddSurface(
        mesh, 8, 6,
        [&](float u, float v) {
          const float theta = v * kPi, phi = u * 2.0f * kPi;
          return centre + 0.045f * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        },
        [](Vec3, Vec3, float, float) { return Vec3(0.05f, 0.06f, 0.08f); });
  }
}

}  // namespace lagoon
