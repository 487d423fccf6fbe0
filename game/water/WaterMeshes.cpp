// The fish, ball, swim ring, wave and target ring models.
#include "game/water/WaterMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lagoon {

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

// A side silhouette that reads at a glance: a deep, flat body (taller than it is wide, so a
// fish lying on its side shows all of it), a forked tail and a back fin; golden back, silver
// belly and a dark eye, bright against the blue water.
void BuildFishMesh(MeshData& mesh) {
  static constexpr std::array<Vec2, 6> kDepth = {
      {{-0.26f, 0.03f}, {-0.16f, 0.07f}, {0.0f, 0.16f}, {0.16f, 0.14f}, {0.3f, 0.07f}, {0.36f, 0.0f}}};
  static constexpr std::array<Vec2, 6> kWidth = {
      {{-0.26f, 0.015f}, {-0.16f, 0.03f}, {0.0f, 0.055f}, {0.16f, 0.05f}, {0.3f, 0.03f}, {0.36f, 0.0f}}};
  const Vec3 back(0.98f, 0.7f, 0.16f), belly(0.96f, 0.96f, 0.92f), fin(0.95f, 0.52f, 0.12f);
  AddSurface(
      mesh, 20, 24,
      [](float u, float v) {
        const float z = -0.26f + 0.62f * v;
        const float angle = u * 2.0f * kPi;
        return Vec3(std::sin(angle) * Profile(kWidth, z), std::cos(angle) * Profile(kDepth, z), z);
      },
      [&](Vec3 p, Vec3, float, float) {
        const float t = std::clamp(p.y / 0.12f * 0.5f + 0.5f, 0.0f, 1.0f);
        return glm::mix(belly, back, t * t * (3.0f - 2.0f * t));
      });
  // Forked tail and back fin: plates in the fish's own plane, a little thick.
  const Vec3 thin(0.012f, 0.0f, 0.0f);
  AddThinTriangle(mesh, Vec3(0.0f, 0.02f, -0.22f), Vec3(0.0f, -0.02f, -0.22f), Vec3(0.0f, 0.17f, -0.4f), thin, fin);
  AddThinTriangle(mesh, Vec3(0.0f, 0.02f, -0.22f), Vec3(0.0f, -0.02f, -0.22f), Vec3(0.0f, -0.17f, -0.4f), thin, fin);
  AddThinTriangle(mesh, Vec3(0.0f, 0.13f, 0.08f), Vec3(0.0f, 0.1f, -0.1f), Vec3(0.0f, 0.23f, -0.06f), thin, fin);
  // An eye on each flank near the head.
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 centre(side * 0.036f, 0.035f, 0.24f);
    AddSurface(
        mesh, 10, 6,
        [&](float u, float v) {
          const float theta = v * kPi, phi = u * 2.0f * kPi;
          return centre + 0.028f * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        },
        [](Vec3, Vec3, float, float) { return Vec3(0.05f, 0.05f, 0.08f); });
  }
  // Drawn at a quarter over life size: a fish on the water far beyond the dolphin still reads.
  for (MeshVertex& vertex : mesh.vertices) vertex.position *= 1.25f;
}

void BuildBallMesh(MeshData& mesh) {
  static constexpr std::array<Vec3, 6> kStripes = {{{0.95f, 0.2f, 0.2f},
                                                    {0.98f, 0.98f, 0.95f},
                                                    {0.2f, 0.45f, 0.95f},
                                                    {0.98f, 0.98f, 0.95f},
                                                    {0.98f, 0.85f, 0.15f},
                                                    {0.98f, 0.98f, 0.95f}}};
  AddSphere(mesh, 0.35f, [](Vec3 p, Vec3, float, float) {
    const float angle = std::atan2(p.z, p.x) / (2.0f * kPi) + 0.5f;
    const auto stripe = static_cast<size_t>(std::clamp(angle, 0.0f, 0.999f) * static_cast<float>(kStripes.size()));
    return kStripes[stripe];
  });
}

void BuildSwimRingMesh(MeshData& mesh) {
  constexpr float kMajor = 0.45f, kMinor = 0.14f;
  AddSurface(
      mesh, 48, 16,
      [](float u, float v) {
        const float around = u * 2.0f * kPi, tube = v * 2.0f * kPi;
        const float r = kMajor + kMinor * std::cos(tube);
        return Vec3(std::cos(around) * r, kMinor * std::sin(tube), std::sin(around) * r);
      },
      [](Vec3, Vec3, float u, float) {
        const auto segment = static_cast<int>(u * 8.0f);
        return segment % 2 == 0 ? Vec3(0.95f, 0.25f, 0.2f) : Vec3(0.98f, 0.97f, 0.93f);
      });
}

// A swell rolling towards +X. The object sits 0.3 below the water line: the section's feet
// go down into the sea and its rounded crest stands 0.36 clear of the water, about half the
// dolphin's height; a long back, and a front a little steeper that no part of stands upright.
void BuildWaveMesh(MeshData& mesh) {
  static constexpr std::array<Vec2, 10> kSection = {{{-3.6f, -1.6f},
                                                     {-2.2f, 0.0f},
                                                     {-1.2f, 0.4f},
                                                     {-0.4f, 0.6f},
                                                     {0.15f, 0.66f},
                                                     {0.55f, 0.58f},
                                                     {0.9f, 0.38f},
                                                     {1.3f, 0.12f},
                                                     {1.8f, -0.2f},
                                                     {2.8f, -1.6f}}};
  AddSurface(
      mesh, 45, 60,
      [](float u, float v) {
        // Along the section polyline, smoothed by Catmull-Rom between its points.
        const float s = u * static_cast<float>(kSection.size() - 1);
        const auto i = std::min(static_cast<size_t>(s), kSection.size() - 2);
        const float t = s - static_cast<float>(i);
        const Vec2 p0 = kSection[i == 0 ? 0 : i - 1], p1 = kSection[i], p2 = kSection[i + 1];
        const Vec2 p3 = kSection[std::min(i + 2, kSection.size() - 1)];
        const Vec2 p = 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                               (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t);
        const float z = (v - 0.5f) * 30.0f;
        // The crest swells and falls a little along its length, and its ends sink into the sea.
        const float taper = std::clamp((15.0f - std::abs(z)) / 4.0f, 0.0f, 1.0f);
        const float swell = 0.85f + 0.15f * std::sin(z * 0.7f);
        return Vec3(p.x, p.y > 0.0f ? p.y * taper * swell : p.y, z);
      },
      [](Vec3 p, Vec3, float u, float) {
        // Water on the back, lighter as it rises; foam on the crest, spilling down the front.
        const Vec3 water(0.12f, 0.42f, 0.56f), light(0.3f, 0.64f, 0.76f), foam(0.95f, 0.98f, 1.0f);
        const float rise = std::clamp((p.y - 0.2f) / 0.45f, 0.0f, 1.0f);
        Vec3 color = glm::mix(water, light, rise * rise);
        const float speckle = 0.5f + 0.5f * std::sin(p.z * 9.0f + std::sin(p.z * 2.3f) * 3.0f);
        const float crest = std::clamp((p.y - 0.5f) / 0.12f, 0.0f, 1.0f);
        const float front = u > 0.45f ? std::clamp((p.y - 0.25f) / 0.25f, 0.0f, 1.0f) : 0.0f;
        return glm::mix(color, foam, std::clamp(crest * (0.65f + 0.35f * speckle) + front * 0.5f * speckle, 0.0f, 1.0f));
      });
}

void BuildSeaMesh(MeshData& mesh) {
  // Cell edges from the centre outwards: 32 fine cells to 5 units, then each 30% wider:
  // far off the waves calm and the haze thickens, so big cells show nothing amiss.
  std::vector<float> edges = {0.0f};
  constexpr float kFine = 5.0f / 32.0f, kGrowth = 1.3f, kHalf = 50.0f;
  for (int i = 1; i <= 32; ++i) edges.push_back(kFine * static_cast<float>(i));
  for (float cell = kFine * kGrowth; edges.back() < kHalf; cell *= kGrowth) {
    edges.push_back(std::min(edges.back() + cell, kHalf));
  }
  const auto half = static_cast<int>(edges.size()) - 1;
  auto coordinate = [&edges, half](float t) {  // t in [0, 1] across the whole square
    const float k = t * static_cast<float>(2 * half) - static_cast<float>(half);
    const auto i = static_cast<size_t>(std::lround(std::abs(k)));
    return std::copysign(edges[std::min(i, edges.size() - 1)], k);
  };
  AddSurface(
      mesh, 2 * half, 2 * half, [&](float u, float v) { return Vec3(coordinate(u), 0.0f, coordinate(v)); },
      [](Vec3, Vec3, float, float) { return Vec3(1.0f); });
  // A flat grid: its normals are up, whatever the cells' sizes did to the differences.
  for (MeshVertex& vertex : mesh.vertices) vertex.normal = Vec3(0.0f, 1.0f, 0.0f);
}

// Bright orange and white blocks, like a lifebuoy: it reads against the blue water at any size.
void BuildTargetRingMesh(MeshData& mesh) {
  constexpr float kMajor = 0.66f, kWidth = 0.09f, kThickness = 0.045f;
  constexpr int kBlocks = 12;
  AddSurface(
      mesh, 72, 12,
      [](float u, float v) {
        const float around = u * 2.0f * kPi, tube = v * 2.0f * kPi;
        const float r = kMajor + kWidth * std::cos(tube);
        return Vec3(std::cos(around) * r, std::sin(around) * r, kThickness * std::sin(tube));
      },
      [](Vec3, Vec3, float u, float) {
        const auto block = static_cast<int>(u * static_cast<float>(kBlocks));
        return block % 2 == 0 ? Vec3(1.0f, 0.45f, 0.08f) : Vec3(1.0f, 0.98f, 0.92f);
      });
}

}  // namespace lagoon
