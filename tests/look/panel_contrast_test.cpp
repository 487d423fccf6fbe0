// The panels' texts are readable: every shown text of an open panel, in both languages, has
// at least 4.5:1 contrast (the WCAG ratio of relative luminances) against what is drawn
// behind it, read from the sprites themselves. Texts are drawn white; anything the scene
// shows through a see-through part counts as white too, so a text must sit on its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/backends/sdl/sdl_image_codec.h"
#include "engine/base/file_read.h"
#include "engine/ui/button.h"
#include "engine/ui/hide_behind_panels.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/ui/CollectionScript.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

constexpr float kLeastContrast = 4.5f;
// Each text is probed on a grid of 16 by 6, so 96 points, however large its rectangle is.
constexpr int kSamplesAcross = 16;
constexpr int kSamplesUp = 6;

// Undoes the sRGB curve for one channel in 0 to 1, as luminance is a weighted sum of linear light:
// a stored 0.5 is only about 0.214 of full light.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(Vec3 rgb) { return 0.2126f * Linear(rgb.x) + 0.7152f * Linear(rgb.y) + 0.0722f * Linear(rgb.z); }

// The order of the two colours does not matter. White on black gives 1.05 / 0.05 = 21, the highest
// ratio; for white text to reach 4.5 the backdrop's luminance may be at most 1.05 / 4.5 - 0.05,
// about 0.183.
float Contrast(Vec3 a, Vec3 b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Bounds {
  Vec2 lo;
  Vec2 hi;
  bool Holds(Vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

// The upright box around the four corners; a rotated rectangle gets the larger box that encloses
// it. The box starts inside out so that the first corner replaces both ends.
Bounds BoundsOf(const RectTransform& rect) {
  Bounds b{Vec2(1e30f), Vec2(-1e30f)};
  for (const Vec3& c : rect.WorldCorners()) {
    b.lo = glm::min(b.lo, Vec2(c));
    b.hi = glm::max(b.hi, Vec2(c));
  }
  return b;
}

// Everything the UI draws, in its order: images behind, texts on top of what came before.
struct Drawn {
  // Borrowed from the scene, so a list of these must be used before the scene changes or steps
  // again.
  const GameObject* object;
  Bounds bounds;
};

// Parent first, then its children in order, so an entry's index is its place in the drawing order.
// An inactive or hidden object takes its whole subtree out, both as backdrop and as text to
// measure; one without a rectangle is left out itself but its children are still visited.
void CollectDrawn(const GameObject& object, std::vector<Drawn>& out) {
  if (!object.ActiveSelf()) return;
  if (const auto* hide = object.GetComponent<HideBehindPanels>(); hide != nullptr && hide->Hides()) return;
  if (const auto* rect = object.GetComponent<RectTransform>()) out.push_back({&object, BoundsOf(*rect)});
  for (const GameObject* child : object.Children()) CollectDrawn(*child, out);
}

class Sprites {
 public:
  // Decodes each sprite once. A failure is cached too, as an empty texture, so it is reported once
  // and Over then leaves the colour beneath unchanged. The returned reference stays good while
  // more sprites are added, since a std::map does not move its entries.
  const Texture& Get(const std::string& sprite) {
    auto found = cache_.find(sprite);
    if (found != cache_.end()) return found->second;
    Texture texture;
    Result<std::vector<uint8_t>> bytes = ReadRegularFile(std::string(LAGOON_ASSETS_DIR) + "/" + sprite, 1 << 24);
    if (bytes) {
      Result<Texture> decoded = codec_->Decode(*bytes);
      if (decoded) texture = std::move(*decoded);
    }
    EXPECT_GT(texture.width, 0) << sprite << " does not decode";
    return cache_.emplace(sprite, std::move(texture)).first->second;
  }

 private:
  std::unique_ptr<ImageCodec> codec_ = CreateSdlImageCodec();
  std::map<std::string, Texture> cache_;
};

// The colour an image puts at screen point `p` over `under`.
Vec3 Over(Vec3 under, const Image& image, std::string_view sprite_name, const Bounds& at, Vec2 p, Sprites& sprites) {
  // An image without a sprite is a plain rectangle of its own colour, so the texel starts as
  // opaque white.
  Vec4 texel(1.0f);
  if (!sprite_name.empty()) {
    const Texture& texture = sprites.Get(std::string(sprite_name));
    if (texture.width <= 0) return under;
    const float u = (p.x - at.lo.x) / std::max(at.hi.x - at.lo.x, 1e-3f);
    const float v = 1.0f - (p.y - at.lo.y) / std::max(at.hi.y - at.lo.y, 1e-3f);  // rows run top down
    // The whole sprite is stretched over the box and the nearest texel taken. At the right edge u
    // is 1, which would give column `width`, one past the end; the clamp brings it back to the
    // last.
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(texture.width)), 0, texture.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(texture.height)), 0, texture.height - 1);
    const int channels = texture.Channels();
    const uint8_t* px = &texture.pixels[(static_cast<size_t>(y) * texture.width + x) * channels];
    // A texture without a fourth channel counts as opaque.
    texel = Vec4(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, channels == 4 ? px[3] / 255.0f : 1.0f);
  }
  const Vec3 colour = Vec3(texel) * Vec3(image.color);
  const float alpha = std::clamp(texel.w * image.color.w, 0.0f, 1.0f);
  // Blends the stored sRGB values, not linear light. Black at alpha 0.5 over white gives 0.5,
  // where white text has a contrast of only about 3.98; at alpha 0.6 it gives 0.4 and about 5.7.
  return under * (1.0f - alpha) + colour * alpha;
}

// The lowest contrast of the white text over what lies behind its rectangle.
float LeastContrast(const std::vector<Drawn>& drawn, size_t text_index, Sprites& sprites) {
  const Bounds& box = drawn[text_index].bounds;
  float least = 1e9f;
  for (int j = 0; j < kSamplesUp; ++j) {
    for (int i = 0; i < kSamplesAcross; ++i) {
      // Samples sit at the centres of the grid's cells, never on the box's edge: a box from 0 to
      // 160 is read at x = 5, 15, up to 155.
      const Vec2 p(box.lo.x + (box.hi.x - box.lo.x) * (static_cast<float>(i) + 0.5f) / kSamplesAcross,
                   box.lo.y + (box.hi.y - box.lo.y) * (static_cast<float>(j) + 0.5f) / kSamplesUp);
      Vec3 colour(1.0f);  // the scene, at its lightest
      // Composes from the back up to and including the text's own object, whose image would lie
      // behind its text. Later entries are drawn on top and do not count.
      for (size_t k = 0; k <= text_index; ++k) {
        const GameObject& object = *drawn[k].object;
        const auto* image = object.GetComponent<Image>();
        if (image == nullptr || !image->Enabled() || !drawn[k].bounds.Holds(p)) continue;
        std::string_view sprite = image->sprite;
        // An enabled button shows the sprite of its current state; when that is empty the image's
        // own sprite stays.
        if (const auto* button = object.GetComponent<Button>(); button != nullptr && button->Enabled()) {
          if (!button->CurrentSprite().empty()) sprite = button->CurrentSprite();
        }
        colour = Over(colour, *image, sprite, drawn[k].bounds, p, sprites);
      }
      least = std::min(least, Contrast(Vec3(1.0f), colour));
    }
  }
  return least;
}

enum class Open { kOfferReady, kOfferNone, kSettings, kSettingsOpening, kBook };

struct ContrastCase {
  const char* name;
  const char* lang;
  Open open;
  const char* panel;
};

void PrintTo(const ContrastCase& c, std::ostream* os) { *os << c.name; }

class PanelContrast : public GameTest, public ::testing::WithParamInterface<ContrastCase> {};

TEST_P(PanelContrast, EveryShownTextReadsAtFourAndAHalfToOne) {
  const ContrastCase& c = GetParam();
  LaunchAndStart(c.lang);
  ManagerScript& manager = *GetScene().FindComponent<ManagerScript>();
  // The fill is set before the panel opens, and so before the offer chooses its face.
  if (c.open == Open::kOfferNone) {
    ASSERT_EQ(Game().SetAdFill(AdFill::NoFill), "");
  }
  Game().Wait(2.0);
  manager.SetFoodMeter(0.0f);
  switch (c.open) {
    case Open::kOfferReady:
    case Open::kOfferNone:
      manager.ViewAdFoodMeterWindow();
      break;
    case Open::kSettings:
      manager.PushSettingButton();
      break;
    case Open::kSettingsOpening:
      manager.PushSettingButton();
      manager.ButtonMoreAppsPush();
      break;
    case Open::kBook:
      GetScene().FindComponent<CollectionScript>()->PushCollectionButton();
      break;
  }
  Game().Step();
  const GameObject* panel = GetScene().FindByPath(c.panel);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->ActiveInHierarchy());
  // Makes sure the face this row is named for is the one up, so the row cannot pass by measuring
  // the other.
  if (c.open == Open::kOfferReady || c.open == Open::kOfferNone) {
    ASSERT_EQ(GetScene().FindComponent<FoodChargeAdScript>()->ShowsReadyFace(), c.open == Open::kOfferReady);
  }
  if (c.open == Open::kSettingsOpening) {
    const GameObject* opening = GetScene().FindByPath("Canvas/SettingObj/ButtonMoreApps/Label/Opening");
    ASSERT_NE(opening, nullptr);
    ASSERT_TRUE(opening->ActiveInHierarchy());
  }

  std::vector<Drawn> drawn;
  // Collected from the whole canvas, not just the panel, because what lies behind a see-through
  // panel affects the contrast too.
  CollectDrawn(*GetScene().FindByName("Canvas"), drawn);
  Sprites sprites;
  int texts = 0;
  // The closing slash keeps out objects whose path merely begins with the same letters.
  const std::string prefix = std::string(c.panel) + "/";
  for (size_t i = 0; i < drawn.size(); ++i) {
    const GameObject& object = *drawn[i].object;
    const auto* text = object.GetComponent<Text>();
    if (text == nullptr || !text->Enabled() || text->text.empty() || object.Path().rfind(prefix, 0) != 0) continue;
    ++texts;
    const float least = LeastContrast(drawn, i, sprites);
    EXPECT_GE(least, kLeastContrast) << object.Path() << " \"" << text->text << "\"";
  }
  // Without this, a panel whose texts were all empty or disabled would pass with nothing measured.
  EXPECT_GE(texts, 1) << "the panel shows no text to measure";
}

// Each state runs in both languages, since the texts differ. LabelName turns "offer ready en" into
// OfferReadyEn, so names must still differ once spaces and case are folded.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelContrast,
    ::testing::Values(ContrastCase{"offer ready en", "en", Open::kOfferReady, "Canvas/FoodChargeAdObj"},
                      ContrastCase{"offer ready ja", "ja", Open::kOfferReady, "Canvas/FoodChargeAdObj"},
                      ContrastCase{"offer none en", "en", Open::kOfferNone, "Canvas/FoodChargeAdObj"},
                      ContrastCase{"offer none ja", "ja", Open::kOfferNone, "Canvas/FoodChargeAdObj"},
                      ContrastCase{"settings en", "en", Open::kSettings, "Canvas/SettingObj"},
                      ContrastCase{"settings ja", "ja", Open::kSettings, "Canvas/SettingObj"},
                      ContrastCase{"settings opening en", "en", Open::kSettingsOpening, "Canvas/SettingObj"},
                      ContrastCase{"settings opening ja", "ja", Open::kSettingsOpening, "Canvas/SettingObj"},
                      ContrastCase{"book en", "en", Open::kBook, "Canvas/CollectionObj"},
                      ContrastCase{"book ja", "ja", Open::kBook, "Canvas/CollectionObj"}),
    testing_support::LabelName{});

}  // namespace
}  // namespace lagoon::testing
