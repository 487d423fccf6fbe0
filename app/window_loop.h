// The game in a window, on whichever window, renderer and sound device the platform gives:
// the real-time frame loop (or one step per frame with --fixed-step), pointer and lifecycle
// events, scenario scripts drawn frame by frame, screenshots and frame statistics.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace lagoon {

// What the platform makes once the window is open.
struct WindowBackends {
  // The sound device, reporting to `log`; unset: the session's recording null backend.
  std::function<std::unique_ptr<AudioBackend>(const std::filesystem::path& assets_dir, Log& log)> open_audio;
  // The renderer for the window's drawing context, or why it cannot be made; unset: one
  // that draws nothing.
  std::function<Result<std::unique_ptr<Renderer>>(const std::filesystem::path& assets_dir, Log& log)> create_renderer;
  // PNG and JPEG files; unset: none (photos are not written).
  std::function<std::unique_ptr<ImageCodec>()> create_image_codec;
  // Opens a file:// address in the desktop's file manager; unset: the session's log line.
  std::function<Status(const std::string& url)> open_url;
  // The display's dots per inch, 0 when unknown (the session's default stays).
  std::function<float()> display_dpi;
  // The device's language as the system reports it ("": it names none), used when --lang
  // is not given; unset: the locale environment.
  std::function<std::string()> device_language;
  // The system's browser, outliving the loop; unset: the session's, which logs the address.
  UrlOpener* urls = nullptr;
  // At the end, once the game has saved and its store is closed, the sound device is left for
  // the process's end to close (closing it waits about a tenth of a second for its thread).
  bool quick_exit = false;
  // The browser: the game plays on after RunWindowLoop returns, in the page's frames; this
  // runs with the exit code once it has ended and saved.
  std::function<void(int code)> ended;
  // Runs after each save of the store (the browser copies the data folder to its storage).
  std::function<void()> after_save;
};

// Plays in `window` until it is closed (or the script ends) and returns the exit code. The
// window must outlive the call: what draws into it goes first. In the browser it returns at
// once with 0 and the game goes on in the page's frames (`window`, `options` and `backends`
// must live until backends.ended has run).
int RunWindowLoop(const Options& options, Window& window, const WindowBackends& backends);

}  // namespace lagoon
