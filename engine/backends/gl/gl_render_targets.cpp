// The GL renderer's offscreen render targets, and reading a drawn picture back.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/backends/gl/gl_renderer.h"

namespace lagoon {

namespace {

// Turns `height` rows of `row` bytes upside down in place; `scratch` holds one row.
void FlipRows(uint8_t* pixels, size_t row, int height, std::vector<uint8_t>& scratch) {
  scratch.resize(row);
  // Swaps rows from the outside in: with 5 rows, 0 and 4, then 1 and 3, and row 2 stays. The
  // height must be at least 1, since 0 - 1 would wrap round to a huge unsigned row number; both
  // callers turn smaller sizes away first.
  for (size_t top = 0, bottom = static_cast<size_t>(height) - 1; top < bottom; ++top, --bottom) {
    std::memcpy(scratch.data(), pixels + top * row, row);
    std::memcpy(pixels + top * row, pixels + bottom * row, row);
    std::memcpy(pixels + bottom * row, scratch.data(), row);
  }
}

}  // namespace

// The pointer leads into targets_, so don't hold it across creating or destroying a target.
const GlRenderer::OffscreenTarget* GlRenderer::FindTarget(RenderTargetId id) const {
  for (const OffscreenTarget& target : targets_) {
    if (target.id == id) return &target;
  }
  return nullptr;
}

GLuint GlRenderer::OutputFramebuffer() const {
  const OffscreenTarget* target = FindTarget(active_);
  // Framebuffer 0 is the window's own, used whenever active_ matches no entry.
  return target != nullptr ? target->fbo : 0;
}

Result<RenderTargetId> GlRenderer::CreateRenderTarget(int width, int height) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  // The depth buffer made below is a renderbuffer of the same size, hence this limit.
  if (width < 1 || height < 1 || width > largest || height > largest) {
    return Fail("a render target of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels cannot be made (1 to " + std::to_string(largest) + " a side)");
  }
  OffscreenTarget target;
  // Ids count upwards and are not handed out again on destruction, so an old id doesn't come to
  // mean a newer target.
  target.id = static_cast<RenderTargetId>(next_target_++);
  target.width = width;
  target.height = height;
  glGenTextures(1, &target.color);
  glBindTexture(GL_TEXTURE_2D, target.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps, and with this single level the texture could
  // not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &target.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &target.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  // The check looks at the bound framebuffer, so it has to come before the active output is bound
  // again.
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
  // Stored even when incomplete, because DestroyRenderTarget finds the GL objects to free through
  // this list.
  targets_.push_back(target);
  if (!complete) {
    DestroyRenderTarget(target.id);
    return Fail("the render target is incomplete on this GL driver");
  }
  return target.id;
}

void GlRenderer::DestroyRenderTarget(RenderTargetId id) {
  const auto found = std::find_if(targets_.begin(), targets_.end(), [id](const OffscreenTarget& t) { return t.id == id; });
  if (found == targets_.end()) return;
  // Done while the entry still exists, so drawing moves to the window before its framebuffer is
  // deleted.
  if (active_ == id) SetActiveTarget(RenderTargetId::Window);
  glDeleteFramebuffers(1, &found->fbo);
  glDeleteRenderbuffers(1, &found->depth);
  glDeleteTextures(1, &found->color);
  targets_.erase(found);
}

void GlRenderer::SetActiveTarget(RenderTargetId id) {
  // An unknown or destroyed id selects the window instead of failing.
  active_ = FindTarget(id) != nullptr ? id : RenderTargetId::Window;
  glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
}

void GlRenderer::RenderSceneOnly(Scene& scene) {
  const OffscreenTarget* target = FindTarget(active_);
  const int window_width = width_;
  const int window_height = height_;
  // Render takes its size from width_ and height_, so the target's size stands in for the window's
  // during the call. EnsureTarget follows that size: a 256x256 target drawn between 1280x720
  // window frames has the shared textures allocated again on each change. With no target active,
  // the scene goes to the window at its own size.
  if (target != nullptr) {
    width_ = target->width;
    height_ = target->height;
  }
  draw_ui_ = false;
  Render(scene);
  draw_ui_ = true;
  width_ = window_width;
  height_ = window_height;
}

Result<Texture> GlRenderer::ReadActiveTarget(PixelFormat format) {
  const OffscreenTarget* target = FindTarget(active_);
  // has_frame_ is set only by window frames, so an offscreen target can be read without one.
  if (target == nullptr && !has_frame_) return Fail("no frame has been drawn to read");
  const int width = target != nullptr ? target->width : width_;
  const int height = target != nullptr ? target->height : height_;
  if (width < 1 || height < 1) return Fail("the target has no pixels");
  Texture picture = Texture::Blank(width, height, format);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, OutputFramebuffer());
  // Rows must be packed tightly. At GL's default alignment of 4, a 3-pixel RGB row of 9 bytes
  // would take 12 and no longer match the picture's layout.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (format == PixelFormat::Rgba32 || desktop_gl_) {
    glReadPixels(0, 0, width, height, format == PixelFormat::Rgba32 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                 picture.pixels.data());
  } else {
    // ES reads colour only as RGBA bytes (GL_RGB is an error there): read those, drop alpha.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A member, so repeated reads can reuse its memory.
    read_rgba_.resize(count * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read_rgba_.data());
    // Pixel 2, for example, moves from bytes 8 to 10 of the RGBA data to bytes 6 to 8 of the
    // picture.
    for (size_t i = 0; i < count; ++i) std::memcpy(&picture.pixels[i * 3], &read_rgba_[i * 4], 3);
  }
  // GL reads bottom-up; textures keep the top row first.
  FlipRows(picture.pixels.data(), static_cast<size_t>(width) * static_cast<size_t>(picture.Channels()), height, row_);
  return picture;
}

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  // On false, the size and the buffer are left as the caller passed them.
  if (!has_frame_ || width_ <= 0 || height_ <= 0) return false;
  width = width_;
  height = height_;
  const size_t row = static_cast<size_t>(width_) * 4;
  rgba.resize(row * static_cast<size_t>(height_));
  // Reads the window even while an offscreen target is active, unlike ReadActiveTarget, which is
  // why the size comes straight from width_ and height_.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  FlipRows(rgba.data(), row, height_, row_);  // GL reads bottom-up; callers want the top row first
  return true;
}

}  // namespace lagoon
