// AdViewPass: draws, over the game and its UI, the ads a network that draws its own puts on
// the screen (the test network): a labelled test banner at its size and position, and a
// full-screen test ad with its title, its countdown and a close control. The layout comes
// from the network, the same one its pointer handling uses.
#pragma once

#include <vector>

#include "engine/ads/ad_types.h"
#include "engine/backends/gl/ui_pass.h"

namespace lagoon {

class Scene;

class AdViewPass {
 public:
  // Draws through `ui` into the current framebuffer, `width` x `height` pixels.
  void Draw(Scene& scene, UiPass& ui, int width, int height, int& draw_calls);

 private:
  void AddView(const AdView& view, UiPass& ui);
  void AddRect(const AdRect& rect, const SpriteRef& white, Vec4 color);
  void AddText(const std::string& text, const AdRect& rect, UiPass& ui);

  std::vector<AdView> views_;
  UiBatch batch_;
};

}  // namespace lagoon
