// Cached world transforms: after any change to an object or to one above it, each world value
// is exactly what a hierarchy that never cached anything gives. Two identical three-level
// hierarchies take the same change; only one had its world values read (and cached) first.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/scene.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

struct Chain {
  GameObject* root;
  GameObject* middle;
  GameObject* leaf;
  GameObject* other;  // a root beside it, to move things under
};

struct Change {
  const char* label;
  std::function<void(Chain&, bool warm)> apply;  // warm: on the side that caches
  friend void PrintTo(const Change& change, std::ostream* out) { *out << change.label; }
};

Chain Build(Scene& scene) {
  Chain chain{&scene.CreateObject("root"), &scene.CreateObject("middle"), &scene.CreateObject("leaf"),
              &scene.CreateObject("other")};
  chain.middle->SetParent(chain.root, false);
  chain.leaf->SetParent(chain.middle, false);
  chain.root->SetLocalPosition(Vec3(1, 2, 3));
  chain.root->SetLocalEuler(Vec3(10, 20, 30));
  chain.root->SetLocalScale(Vec3(2, 1, 0.5f));
  chain.middle->SetLocalPosition(Vec3(-1, 0.5f, 4));
  chain.middle->SetLocalEuler(Vec3(0, 45, 0));
  chain.leaf->SetLocalPosition(Vec3(0.25f, -3, 1));
  chain.leaf->SetLocalEuler(Vec3(5, 0, 80));
  chain.other->SetLocalPosition(Vec3(7, -2, 0));
  chain.other->SetLocalEuler(Vec3(0, 0, 90));
  return chain;
}

// Reads every world value of every object, so each is cached.
void ReadAll(const Chain& chain) {
  for (const GameObject* o : {chain.root, chain.middle, chain.leaf, chain.other}) {
    (void)o->Position();
    (void)o->Rotation();
    (void)o->LocalToWorld();
    (void)o->LocalRotation();
  }
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class TransformCacheTest : public ::testing::TestWithParam<Change> {
 protected:
  Log log_;
  Scene cached_scene_{log_};
  Scene fresh_scene_{log_};
};

TEST_P(TransformCacheTest, WorldValuesFollowEveryChange) {
  Chain cached = Build(cached_scene_);
  Chain fresh = Build(fresh_scene_);
  ReadAll(cached);
  GetParam().apply(cached, true);
  GetParam().apply(fresh, false);
  const char* names[] = {"root", "middle", "leaf", "other"};
  const GameObject* cached_objects[] = {cached.root, cached.middle, cached.leaf, cached.other};
  const GameObject* fresh_objects[] = {fresh.root, fresh.middle, fresh.leaf, fresh.other};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    // The fresh side computes its values now, after the change; the other must agree to the bit.
    EXPECT_TRUE(SameBits(cached_objects[i]->Position(), fresh_objects[i]->Position()));
    EXPECT_TRUE(SameBits(cached_objects[i]->Rotation(), fresh_objects[i]->Rotation()));
    EXPECT_TRUE(SameBits(cached_objects[i]->LocalToWorld(), fresh_objects[i]->LocalToWorld()));
    EXPECT_TRUE(SameBits(cached_objects[i]->LossyScale(), fresh_objects[i]->LossyScale()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCacheTest,
    ::testing::Values(
        Change{"root moved", [](Chain& c, bool) { c.root->SetLocalPosition(Vec3(4, 0, -1)); }},
        Change{"root turned", [](Chain& c, bool) { c.root->SetLocalEuler(Vec3(0, 90, 0)); }},
        Change{"root scaled", [](Chain& c, bool) { c.root->SetLocalScale(Vec3(3)); }},
        Change{"middle turned by quaternion", [](Chain& c, bool) { c.middle->SetLocalRotation(Quat(0.5f, 0.5f, 0.5f, 0.5f)); }},
        Change{"middle placed in the world", [](Chain& c, bool) { c.middle->SetPosition(Vec3(0, 10, 0)); }},
        Change{"leaf turned in the world", [](Chain& c, bool) { c.leaf->SetEuler(Vec3(30, 60, 90)); }},
        Change{"leaf looks at a point", [](Chain& c, bool) { c.leaf->LookAt(Vec3(5, 5, 5)); }},
        Change{"middle moved under another root keeping its pose",
               [](Chain& c, bool) { c.middle->SetParent(c.other, true); }},
        Change{"middle moved under another root keeping its local values",
               [](Chain& c, bool) { c.middle->SetParent(c.other, false); }},
        Change{"leaf taken to the top", [](Chain& c, bool) { c.leaf->SetParent(nullptr, true); }},
        Change{"root put under the other", [](Chain& c, bool) { c.root->SetParent(c.other, false); }},
        Change{"other moved after the root went under it",
               [](Chain& c, bool warm) {
                 c.root->SetParent(c.other, false);
                 if (warm) ReadAll(c);
                 c.other->SetLocalPosition(Vec3(0, -5, 0));
               }},
        Change{"same angles set again", [](Chain& c, bool) { c.middle->SetLocalEuler(c.middle->LocalEuler()); }}),
    testing_support::LabelName{});

}  // namespace
}  // namespace lagoon
