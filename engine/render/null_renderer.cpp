// The null renderer's render targets.
#include "engine/render/renderer.h"

namespace lagoon {

Result<RenderTargetId> NullRenderer::CreateRenderTarget(int width, int height) {
  if (width < 1 || height < 1) return Fail("a render target needs at least one pixel");
  return static_cast<RenderTargetId>(next_target_++);
}

}  // namespace lagoon
