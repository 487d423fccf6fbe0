// Camera: projection to screen pixels and back, rays through screen points, the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace lagoon {
namespace {

// The tolerance is absolute and shared by the three components, so for a screen point it covers
// pixels in x and y but world units of depth in z. Each component has its own non-fatal check, so
// one failure reports every axis that is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // The scene owns the object and the camera; the reference stays good until that object is
  // destroyed. Each call adds another camera, tagged main unless told otherwise, so a test that
  // calls this in a loop must use the returned one and not look it up through Main.
  Camera& MakeCamera(Vec3 position, Vec3 euler, std::string tag = Camera::kMainTag) {
    GameObject& object = scene_.CreateObject("Camera");
    object.SetTag(std::move(tag));
    object.SetPosition(position);
    object.SetEuler(euler);
    return *object.AddComponent<Camera>();
  }

  // Declared before the scene, which is built from it, so it is also destroyed after it.
  Log log_;
  Scene scene_{log_, LocalDateTime{0.0}};
};

// (540, 1170) is half of 1080 x 2340, the screen size these tests start from. The third component
// is depth along the view axis, so a point 12.5 units along Forward must read 12.5 whatever the
// pose.
TEST_F(CameraTest, PointStraightAheadLandsOnTheScreenCentreAtItsDistance) {
  const struct {
    Vec3 position;
    Vec3 euler;
  } poses[] = {{Vec3(0.0f), Vec3(0.0f)}, {Vec3(1, 2, 3), Vec3(20, 135, 0)}, {Vec3(-4, 0.5f, 7), Vec3(-35, 270, 10)}};
  for (const auto& pose : poses) {
    SCOPED_TRACE(testing::Message() << "euler " << pose.euler.x << "," << pose.euler.y << "," << pose.euler.z);
    Camera& camera = MakeCamera(pose.position, pose.euler);
    const Vec3 ahead = pose.position + camera.Owner().Forward() * 12.5f;
    ExpectNear(camera.WorldToScreenPoint(ahead), Vec3(540.0f, 1170.0f, 12.5f), 1e-3f);
  }
}

TEST_F(CameraTest, OffAxisPointsFollowTheFieldOfViewAndTheAxes) {
  Camera& camera = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  // Half of what the camera sees at depth 1, about 0.577 high and 0.266 wide; at depth d both grow
  // d times. The field of view is vertical, so the width follows from the aspect ratio.
  const float half_height = std::tan(glm::radians(30.0f));  // vertical 60 degrees
  const float half_width = half_height * 1080.0f / 2340.0f;
  // At depth 2 the right edge is at 2 * half_width. Half of that is halfway from the centre to the
  // edge, 540 + 0.5 * 540 = 810 pixels. Screen y grows upwards, so the top edge is 2340, and a
  // point behind the camera keeps its negative depth.
  const struct {
    const char* name;
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {"top edge", Vec3(0, 10 * half_height, 10), Vec3(540, 2340, 10)},
      {"bottom-left corner", Vec3(-4 * half_width, -4 * half_height, 4), Vec3(0, 0, 4)},
      {"right, a quarter in", Vec3(2 * half_width * 0.5f, 0, 2), Vec3(810, 1170, 2)},
      {"behind the camera", Vec3(0, 0, -3), Vec3(540, 1170, -3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f);
  }
  // Set on a camera that has already converted points, so the next conversion must use the new
  // angle: tan(45) is 1, which puts the top edge at y = 5 for depth 5.
  camera.field_of_view = 90.0f;
  ExpectNear(camera.WorldToScreenPoint(Vec3(0, 5, 5)), Vec3(540, 2340, 5), 1e-2f);
}

TEST_F(CameraTest, ScreenAndWorldConversionsAreInversePairs) {
  Camera& camera = MakeCamera(Vec3(3, 9, -11.5f), Vec3(28, 200, 5));
  camera.field_of_view = 47.0f;
  // Yaw 200 looks towards -z, so these fall on both sides of the camera: (3.5, 2.5, -11.55) has a
  // depth near 2.9 and (3, 9, -9) one near -2.1. The way back must honour the sign.
  const Vec3 worlds[] = {Vec3(0, 0, 0), Vec3(3.5f, 2.5f, -11.55f), Vec3(-20, 1, 40), Vec3(3, 9, -9)};
  for (const Vec3& world : worlds) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
  }
  // The last point is off the screen on both axes; the conversions must not clamp it, or it would
  // not come back.
  const Vec3 screens[] = {Vec3(0, 0, 0.3f), Vec3(540, 1170, 3), Vec3(1080, 2340, 50), Vec3(-200, 3000, 7)};
  for (const Vec3& screen : screens) {
    ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen, 1e-2f);
  }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
  Camera& camera = MakeCamera(Vec3(0, 4, -10), Vec3(15, 10, 0));
  const Ray centre = camera.ScreenPointToRay(Vec2(540, 1170));
  ExpectNear(centre.direction, camera.Owner().Forward(), 1e-5f);
  ExpectNear(centre.origin, Vec3(0, 4, -10) + camera.Owner().Forward() * camera.near_clip, 1e-5f);

  const Vec2 points[] = {Vec2(0, 0), Vec2(1000, 300), Vec2(100, 2300)};
  for (const Vec2& p : points) {
    const Ray ray = camera.ScreenPointToRay(p);
    // The dot products below are distances along the ray only while the direction has length 1.
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    for (float depth : {0.3f, 5.0f, 80.0f}) {
      const Vec3 on_ray = camera.ScreenToWorldPoint(Vec3(p, depth));
      const Vec3 to_point = on_ray - ray.origin;
      // The point lies on the ray: no part of it off the ray's line, and ahead of the origin.
      EXPECT_LT(glm::length(to_point - ray.direction * glm::dot(to_point, ray.direction)), 1e-3f);
      // The small slack allows for rounding when the depth puts the point right at the ray's
      // origin, where the distance is zero.
      EXPECT_GE(glm::dot(to_point, ray.direction), -1e-4f);
    }
  }
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenConversion) {
  Camera& camera = MakeCamera(Vec3(1, 2, 3), Vec3(10, 60, 0));
  const Vec3 world(4, 1, 9);
  // Column vectors: the view matrix applies first, then the projection. Dividing by w gives -1 to
  // 1 across the screen, which the checks map to pixels: -1 to 0, 0 to 540, 1 to 1080. The w
  // before the division is the depth that the screen point carries in z.
  const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(world, 1.0f);
  const Vec2 ndc = Vec2(clip) / clip.w;
  const Vec3 screen = camera.WorldToScreenPoint(world);
  EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, screen.x, 1e-2f);
  EXPECT_NEAR((ndc.y + 1) * 0.5f * 2340, screen.y, 1e-2f);
  EXPECT_NEAR(clip.w, screen.z, 1e-4f);
}

TEST_F(CameraTest, ConversionsFollowTheScreenSize) {
  Camera& camera = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  // Changed after the camera was made, so the size has to be read at each conversion and not kept
  // from creation.
  scene_.GetServices().platform.screen_size = Vec2(2000, 1000);
  EXPECT_EQ(camera.PixelSize(), Vec2(2000, 1000));
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  ExpectNear(camera.WorldToScreenPoint(Vec3(0, 0, 1)), Vec3(1000, 500, 1), 1e-3f);
}

// Each setting could lead to a division by zero: a zero angle has a zero tangent, a 0 x 0 screen
// has no aspect ratio, and the point (1, 1, 0) has zero depth. Only finiteness is required; the
// values themselves are left open.
TEST_F(CameraTest, DegenerateInputsGiveFiniteAnswers) {
  Camera& camera = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  camera.field_of_view = 0.0f;
  camera.near_clip = 0.0f;
  scene_.GetServices().platform.screen_size = Vec2(0, 0);
  const Vec3 in_plane = camera.WorldToScreenPoint(Vec3(1, 1, 0));
  EXPECT_TRUE(std::isfinite(in_plane.x) && std::isfinite(in_plane.y));
  const Ray ray = camera.ScreenPointToRay(Vec2(5, 5));
  EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y) && std::isfinite(ray.direction.z));
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMain) {
  EXPECT_EQ(Camera::Main(scene_), nullptr);
  MakeCamera(Vec3(0.0f), Vec3(0.0f), "Untagged");
  Camera& hidden = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  Camera& disabled = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  GameObject& rig = scene_.CreateObject("Rig");
  GameObject& holder = scene_.CreateObject("Holder", &rig);
  holder.SetTag(Camera::kMainTag);
  Camera& nested = *holder.AddComponent<Camera>();
  Camera& later = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  // The two cameras made first are ruled out in different ways, one by its inactive object and one
  // by its own enabled flag, so the search must pass both and reach the nested one.
  hidden.Owner().SetActive(false);
  disabled.SetEnabled(false);
  EXPECT_EQ(Camera::Main(scene_), &nested);
  // Only the parent is switched off; the holder's own flag stays on, so the search must go by
  // activity in the hierarchy.
  rig.SetActive(false);
  EXPECT_EQ(Camera::Main(scene_), &later);
  // Takes effect without a Step, so the next lookup must already miss it. The reference `later` is
  // dead from here on.
  scene_.DestroyImmediate(later.Owner());
  EXPECT_EQ(Camera::Main(scene_), nullptr);
  hidden.Owner().SetActive(true);
  EXPECT_EQ(Camera::Main(scene_), &hidden);
}

}  // namespace
}  // namespace lagoon
