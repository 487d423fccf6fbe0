// Window: where the game is drawn and where its events come from. A backend: the SDL one
// (sdl_window.h) opens a real window with an OpenGL context; the headless one has no window
// at all, for running the window loop where there is no display (tests).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/app_event.h"
#include "engine/platform/window_place.h"

namespace lagoon {

// The window's size in window coordinates and its drawable (GL) size in pixels; they differ
// on HiDPI screens.
struct WindowMetrics {
  int window_width = 1;
  int window_height = 1;
  int drawable_width = 1;
  int drawable_height = 1;
};

// Which kind of OpenGL context the window asks for: desktop 3.3 core, or ES 3.0 (what phones
// and browsers have), which the renderer draws the same pictures with.
enum class GlFlavour { Desktop, Es };

struct WindowSettings {
  std::string title;  // in the title bar
  int width = 540;    // window coordinates
  int height = 1170;
  bool fullscreen = false;
  // Size and place from the display: `width` x `height` fitted to its usable area, or
  // `remembered` when it lies on a display.
  bool fit_to_display = false;
  std::optional<WindowRect> remembered;
  GlFlavour gl = GlFlavour::Desktop;
};

// True when `rgba` holds a whole picture of that size (at least one pixel, four bytes each).
inline bool HoldsRgbaImage(int width, int height, std::span<const uint8_t> rgba) {
  return width > 0 && height > 0 && rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

class Window {
 public:
  virtual ~Window() = default;
  virtual std::optional<AppEvent> PollEvent() = 0;  // the next event for the game; none once the queue is empty
  virtual bool WaitEvent(int timeout_ms) = 0;       // sleeps until an event comes (true) or the time is up
  virtual double RefreshRate() const = 0;           // the display's, in Hz; 0 when it cannot be read
  virtual bool PresentWaits() const = 0;            // Present() waits for the display (vsync granted)
  virtual WindowMetrics Metrics() const = 0;
  virtual bool Shown() const = 0;                   // false while minimised or hidden: nothing to draw
  virtual void ToggleFullscreen() = 0;
  virtual void Present() = 0;                       // shows what was drawn since the last present
  // Forgets a held mouse button or finger (focus went while it was down, its release may
  // never come); true when one was held, so the game's touch must be cancelled.
  virtual bool CancelPointer() = 0;
  // Writes RGBA rows, top row first, as a PNG file; "" or the reason it could not.
  virtual std::string WritePng(const std::string& file, int width, int height, std::span<const uint8_t> rgba) = 0;
  // Where the window is on the desktop, to open there next time; nothing while fullscreen,
  // minimised, or where there is no desktop.
  virtual std::optional<WindowRect> Place() const { return std::nullopt; }
};

// No window: a fixed drawable size, presents that only count, images that are only
// remembered, and no events but those posted to it.
class HeadlessWindow final : public Window {
 public:
  struct Image {
    std::string file;
    int width;
    int height;
  };

  HeadlessWindow(int width, int height) : width_(width), height_(height) {}

  // Delivers `event` once `after_presents` frames have been presented; events that are due
  // come in the order they were posted.
  void Post(const AppEvent& event, int64_t after_presents = 0);
  int64_t Presents() const { return presents_; }
  bool Fullscreen() const { return fullscreen_; }
  const std::vector<Image>& Images() const { return images_; }

  std::optional<AppEvent> PollEvent() override;
  bool WaitEvent(int) override { return !posted_.empty(); }
  double RefreshRate() const override { return 0.0; }
  // Nobody watches it, and its presents cost nothing: it never holds the loop back.
  bool PresentWaits() const override { return true; }
  WindowMetrics Metrics() const override { return {width_, height_, width_, height_}; }
  bool Shown() const override { return true; }
  void ToggleFullscreen() override { fullscreen_ = !fullscreen_; }
  void Present() override { ++presents_; }
  bool CancelPointer() override;
  std::string WritePng(const std::string& file, int width, int height, std::span<const uint8_t> rgba) override;

 private:
  struct Posted {
    AppEvent event;
    int64_t after_presents;
  };

  int width_;
  int height_;
  std::deque<Posted> posted_;
  int64_t presents_ = 0;
  bool fullscreen_ = false;
  bool pointer_held_ = false;  // a posted press was delivered and not yet lifted
  std::vector<Image> images_;
};

}  // namespace lagoon
