// Ad view pass: the test ads' quads and labels, batched and drawn through the UI pass.
#include "engine/backends/gl/ad_view_pass.h"

#include <algorithm>

#include "engine/ads/ad_layout.h"
#include "engine/ads/ads_sdk.h"
#include "engine/scene/scene.h"

namespace lagoon {

namespace {

// Turns the ad views a network reports into one batch of coloured quads and text, drawn through
// the UI pass. Draw collects the views, AddView lays each one out by its kind, and AddRect and
// AddText append to the shared batch. Later quads cover earlier ones, so both the order of the
// views and the order of calls within AddView matter. Positions are in pixels with y pointing up.
const Vec4 kBannerColor{0.12f, 0.16f, 0.24f, 0.96f};
const Vec4 kBannerEdge{0.98f, 0.78f, 0.2f, 1.0f};          // the marking of a test ad
const Vec4 kBackdropColor{0.04f, 0.06f, 0.11f, 0.9f};       // the game shows through a little
const Vec4 kCloseColor{0.3f, 0.32f, 0.38f, 1.0f};

// Corners run bottom-left, top-left, top-right, bottom-right.
UiCorners CornersOf(const AdRect& rect) {
  return UiCorners{Vec3(rect.min.x, rect.min.y, 0.0f), Vec3(rect.min.x, rect.max.y, 0.0f),
                   Vec3(rect.max.x, rect.max.y, 0.0f), Vec3(rect.max.x, rect.min.y, 0.0f)};
}

// The band of `rect` from `from` to `to` of its height (0 at the bottom).
AdRect Band(const AdRect& rect, float from, float to) {
  const float height = rect.max.y - rect.min.y;
  return AdRect{Vec2(rect.min.x, rect.min.y + height * from), Vec2(rect.max.x, rect.min.y + height * to)};
}

AdRect Inset(const AdRect& rect, float by) { return AdRect{rect.min + Vec2(by), rect.max - Vec2(by)}; }

}  // namespace

void AdViewPass::AddRect(const AdRect& rect, const SpriteRef& white, Vec4 color) {
  // Solid colour is the atlas's white patch tinted, so quads and labels share one batch.
  if (!rect.Empty()) batch_.AddImage(white.texture, CornersOf(rect), white.uv, color);
}

void AdViewPass::AddText(const std::string& text, const AdRect& rect, UiPass& ui) {
  if (text.empty() || rect.Empty()) return;
  const int size = TextPixelSize(rect.max.y - rect.min.y);
  const int render_size = TextRenderSize(size);
  const TextTexture* texture = ui.Texts().Get(text, render_size);
  if (texture == nullptr) return;
  // The texture may be rendered at another size than the text is drawn at; this scales it back.
  // Text wanted at 20 pixels but rendered at 40 is drawn at 0.5.
  const float scale = static_cast<float>(size) / static_cast<float>(render_size);
  const Vec2 texels(static_cast<float>(texture->width), static_cast<float>(texture->height));
  batch_.AddImage(texture->texture, PlaceText(CornersOf(rect), texels * scale, false), AtlasUv{Vec2(0.0f), Vec2(1.0f)},
                  Vec4(1.0f));
}

void AdViewPass::AddView(const AdView& view, UiPass& ui) {
  const SpriteRef white = ui.Atlas().White();
  const AdRect& frame = view.frame;
  if (view.kind == AdKind::Banner) {
    // 4% of the height but at least 2 pixels: a banner 100 high gets 4, one 40 high gets 2 rather
    // than 1.6.
    const float edge = std::max(2.0f, (frame.max.y - frame.min.y) * 0.04f);
    // The border is the full frame in the edge colour, with the smaller panel laid over it.
    AddRect(frame, white, kBannerEdge);
    AddRect(Inset(frame, edge), white, kBannerColor);
    AddText(view.title, Band(Inset(frame, edge), 0.42f, 0.95f), ui);
    AddText(view.detail, Band(Inset(frame, edge), 0.08f, 0.42f), ui);
    return;
  }
  AddRect(frame, white, kBackdropColor);
  const float height = frame.max.y - frame.min.y;
  const float side_margin = (frame.max.x - frame.min.x) * 0.08f;
  const AdRect text_column{Vec2(frame.min.x + side_margin, frame.min.y), Vec2(frame.max.x - side_margin, frame.max.y)};
  // A negative progress means the view has no bar.
  if (view.progress >= 0.0f) {
    // The video's progress bar under its countdown.
    const AdRect bar = Band(text_column, 0.44f, 0.44f + std::min(0.01f, 12.0f / height));
    AddRect(bar, white, kCloseColor);
    AdRect played = bar;
    // Clamped so the played part cannot run past the bar or turn inside out.
    played.max.x = bar.min.x + (bar.max.x - bar.min.x) * std::clamp(view.progress, 0.0f, 1.0f);
    AddRect(played, white, kBannerEdge);
  }
  // Text heights are a share of the screen with a cap in pixels: the title gets 70 on a screen
  // 1000 high, but 90 rather than 140 on one 2000 high.
  AddText(view.title, Band(text_column, 0.56f, 0.56f + std::min(0.07f, 90.0f / height)), ui);
  AddText(view.detail, Band(text_column, 0.49f, 0.49f + std::min(0.045f, 60.0f / height)), ui);
  if (!view.close.Empty()) {
    const float edge = std::max(1.0f, (view.close.max.x - view.close.min.x) * 0.06f);
    AddRect(view.close, white, kBannerEdge);
    AddRect(Inset(view.close, edge), white, kCloseColor);
    AddText("X", Inset(view.close, edge * 2.0f), ui);
  }
}

void AdViewPass::Draw(Scene& scene, UiPass& ui, int width, int height, int& draw_calls) {
  const AdsSdk* ads = scene.GetServices().ads;
  if (ads == nullptr) return;
  // CollectViews appends, so last frame's views must go first.
  views_.clear();
  ads->CollectViews(AdScreenOf(scene.GetServices().platform), views_);
  if (views_.empty()) return;
  batch_.Clear();
  for (const AdView& view : views_) AddView(view, ui);
  ui.DrawBatch(batch_, width, height, draw_calls);
}

}  // namespace lagoon
