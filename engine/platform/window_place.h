// Where the desktop window opens: a size that fits the display's usable area in the phone's
// shape, and the size and place the player left it at (window.json in the data folder).
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/base/result.h"

namespace lagoon {

// A rectangle in the desktop's coordinates (origin top-left), as SDL gives display areas.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

inline constexpr const char* kWindowPlaceFileName = "window.json";
// Room kept above the window for the title bar, which the usable area does not leave out.
inline constexpr int kTitleBarAllowance = 40;
// Smaller than this a window is a mistake in the file, not a choice.
inline constexpr int kMinWindowSide = 100;
inline constexpr int kMaxWindowSide = 16384;

// `wanted` as it is when it fits `usable` (less the title bar), else the largest size of its
// shape that does; centred in `usable` either way.
WindowRect FitWindowToArea(const WindowRect& usable, int wanted_width, int wanted_height);

// True when the window's top edge, where it is grabbed, lies on one of `displays`.
bool OnSomeDisplay(const WindowRect& place, std::span<const WindowRect> displays);

// The window's rectangle: the remembered place when it lies on a display, else `wanted`
// fitted to the first display (its size as it is when there is no display to fit).
WindowRect ChooseWindowPlace(int wanted_width, int wanted_height, const std::optional<WindowRect>& remembered,
                             std::span<const WindowRect> displays);

// The file's text and back: {"x": .., "y": .., "width": .., "height": ..}. Parsing fails
// with a message naming the key that is wrong.
std::string FormatWindowPlace(const WindowRect& place);
Result<WindowRect> ParseWindowPlace(const std::string& text);

// DIR/window.json; nothing when there is none. A file that cannot be read or is wrong is a
// message "PATH: reason" in `problem`, and nothing.
std::optional<WindowRect> LoadWindowPlace(const std::filesystem::path& data_dir, std::string& problem);
Status SaveWindowPlace(const std::filesystem::path& data_dir, const WindowRect& place);

}  // namespace lagoon
