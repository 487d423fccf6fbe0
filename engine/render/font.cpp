// UI font lookup.
#include "engine/render/font.h"

#include <cstdlib>
#include <system_error>

namespace lagoon {
namespace {

// Picks the font by testing paths on disk, without opening or parsing a font. FindUiFont reads the
// environment and passes the override and the built-in list to FindUiFontIn, which decides from
// its arguments and the file system alone. A given override settles the result either way; the
// list is searched only without one.
bool IsFile(const std::filesystem::path& path) {
  // With an error code, a missing or unreadable path counts as no file instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);  // follows the alternatives symlinks
}

}  // namespace

std::span<const std::filesystem::path> KnownUiFontPaths() {
  // Static, so the returned span stays valid after the call.
  static const std::filesystem::path kPaths[] = {
      "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf",
      "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
      "/usr/share/fonts/truetype/takao-gothic/TakaoPGothic.ttf",
      "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
  };
  return kPaths;
}

Result<std::filesystem::path> FindUiFont() {
  const char* override_path = std::getenv("LAGOON_FONT");
  // An unset variable and an empty one both mean no override.
  return FindUiFontIn(override_path != nullptr ? override_path : "", KnownUiFontPaths());
}

Result<std::filesystem::path> FindUiFontIn(const std::string& override_path,
                                           std::span<const std::filesystem::path> candidates) {
  if (!override_path.empty()) {
    // An explicit choice that is wrong is an error, not a reason to quietly pick another.
    if (IsFile(override_path)) return std::filesystem::path(override_path);
    return Fail("UI font: LAGOON_FONT is \"" + override_path + "\", which is not a font file");
  }
  for (const std::filesystem::path& candidate : candidates) {
    // The order of the list is the order of preference, since the first hit ends the search.
    if (IsFile(candidate)) return candidate;
  }
  std::string error = "UI font: no font with Latin and Japanese glyphs found; looked for";
  for (size_t i = 0; i < candidates.size(); ++i) {
    error += (i == 0 ? " " : ", ") + candidates[i].string();
  }
  error += " (install fonts-motoya-l-maruberi, or set LAGOON_FONT to a .ttf file)";
  return Fail(std::move(error));
}

}  // namespace lagoon
