// The window's size in the display's usable area, and window.json: reading, checking, writing.
#include "engine/platform/window_place.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/file_read.h"
#include "engine/base/new_file.h"

namespace lagoon {

namespace {

// The file holds four numbers; anything much larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 4096;
// A window this far off a display edge still shows enough of its title bar to be dragged.
constexpr int kGrabMargin = 32;

}  // namespace

// The fit is done in whole pixels. For a 1920 x 1040 area at 0,0 and a wanted 540 x 1170, the room
// is 1920 x 1000, so the height becomes 1000, the width 540 * 1000 / 1170 = 461, and the window
// opens at 729,40.
WindowRect FitWindowToArea(const WindowRect& usable, int wanted_width, int wanted_height) {
  // At least 1, since both are divisors below; 64 bits wide, so the products of two sides cannot
  // overflow.
  const int64_t want_w = std::max(wanted_width, 1);
  const int64_t want_h = std::max(wanted_height, 1);
  // The floor keeps the room positive for a tiny or empty area, where the window may then stick
  // out past it.
  const int64_t room_w = std::max(usable.width, kMinWindowSide);
  const int64_t room_h = std::max(usable.height - kTitleBarAllowance, kMinWindowSide);
  int64_t width = want_w;
  int64_t height = want_h;
  // Whole pixels, so the side that bounds it fills its room exactly.
  if (want_w > room_w || want_h > room_h) {
    // Compares the two shapes by cross-multiplying, which loses nothing to rounding: true when the
    // wanted shape is no wider than the room's, so height is the side that binds.
    if (want_w * room_h <= room_w * want_h) {
      height = room_h;
      // A very thin shape could round down to 0 here.
      width = std::max<int64_t>(1, want_w * room_h / want_h);
    } else {
      width = room_w;
      height = std::max<int64_t>(1, want_h * room_w / want_w);
    }
  }
  WindowRect rect;
  rect.width = static_cast<int>(width);
  rect.height = static_cast<int>(height);
  rect.x = usable.x + static_cast<int>((usable.width - width) / 2);
  rect.y = usable.y + kTitleBarAllowance + static_cast<int>((room_h - height) / 2);
  return rect;
}

// With no displays this is false, so a remembered place is then dropped.
bool OnSomeDisplay(const WindowRect& place, std::span<const WindowRect> displays) {
  for (const WindowRect& display : displays) {
    const bool top_inside = place.y >= display.y && place.y < display.y + display.height;
    // On a display spanning 0 to 1920, a window 500 wide passes from x = -467 to x = 1887.
    const bool spans_across = place.x + place.width > display.x + kGrabMargin &&
                              place.x < display.x + display.width - kGrabMargin;
    if (top_inside && spans_across) return true;
  }
  return false;
}

WindowRect ChooseWindowPlace(int wanted_width, int wanted_height, const std::optional<WindowRect>& remembered,
                             std::span<const WindowRect> displays) {
  // Returned as it was saved, without fitting its size to the display again.
  if (remembered && OnSomeDisplay(*remembered, displays)) return *remembered;
  if (displays.empty()) return WindowRect{0, 0, wanted_width, wanted_height};
  return FitWindowToArea(displays.front(), wanted_width, wanted_height);
}

std::string FormatWindowPlace(const WindowRect& place) {
  // The ordered kind keeps the keys as listed here; plain json would sort them by name.
  const nlohmann::ordered_json json = {{"x", place.x}, {"y", place.y}, {"width", place.width}, {"height", place.height}};
  return json.dump(2) + "\n";
}

Result<WindowRect> ParseWindowPlace(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return Fail("not JSON");
  if (!json.is_object()) return Fail("not a JSON object");
  WindowRect place;
  // Each key is paired with the field it fills, so one loop checks all four.
  const std::pair<const char*, int*> keys[] = {
      {"x", &place.x}, {"y", &place.y}, {"width", &place.width}, {"height", &place.height}};
  for (const auto& [key, out] : keys) {
    const auto it = json.find(key);
    if (it == json.end()) return Fail(std::string("\"") + key + "\" is missing");
    // A number written as 540.0 is refused too.
    if (!it->is_number_integer()) return Fail(std::string("\"") + key + "\" is not a whole number");
    // Checked at 64 bits before it is narrowed: 4294967396 is refused, not wrapped to 100.
    const int64_t value = it->get<int64_t>();
    const bool side = out == &place.width || out == &place.height;
    // Positions may be negative, as on a display left of or above the origin.
    const int64_t low = side ? kMinWindowSide : -1000000;
    const int64_t high = side ? kMaxWindowSide : 1000000;
    if (value < low || value > high) {
      return Fail(std::string("\"") + key + "\" is " + std::to_string(value) + ", not within " + std::to_string(low) +
                  " to " + std::to_string(high));
    }
    *out = static_cast<int>(value);
  }
  return place;
}

std::optional<WindowRect> LoadWindowPlace(const std::filesystem::path& data_dir, std::string& problem) {
  // Cleared first, so an empty problem with no result means no file was found.
  problem.clear();
  const std::filesystem::path path = data_dir / kWindowPlaceFileName;
  std::error_code ec;
  // The link itself is looked at, so a dangling one still goes on to the read.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
  Result<std::vector<uint8_t>> bytes = ReadRegularFile(path, kMaxFileBytes);
  if (!bytes) {
    problem = bytes.Error();
    return std::nullopt;
  }
  Result<WindowRect> place = ParseWindowPlace(std::string(bytes->begin(), bytes->end()));
  if (!place) {
    // The parser sees only text, so the path is added here.
    problem = path.string() + ": " + place.Error();
    return std::nullopt;
  }
  return *place;
}

Status SaveWindowPlace(const std::filesystem::path& data_dir, const WindowRect& place) {
  // Kept in a local because the span below only points at its bytes.
  const std::string text = FormatWindowPlace(place);
  return ReplaceFile(data_dir / kWindowPlaceFileName,
                     std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0644);
}

}  // namespace lagoon
