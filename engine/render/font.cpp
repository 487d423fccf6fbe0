// UI font lookup: the override, the font configuration, the shipped copy, in that order.
#include "engine/render/font.h"

#include <cstdlib>
#include <system_error>

namespace lagoon {
namespace {

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);  // follows the alternatives symlinks
}

}  // namespace

const UiFace& LatinUiFace() {
  // Bold: the rounded strokes still read over the sky at a phone's small sizes.
  static const UiFace kFace{"Latin", "LAGOON_LATIN_FONT", "Quicksand", "Bold", "Quicksand-Bold.ttf", "fonts-quicksand"};
  return kFace;
}

const UiFace& JapaneseUiFace() {
  static const UiFace kFace{"Japanese", "LAGOON_FONT", "MotoyaLMaru", "W3 mono", "MTLmr3m.ttf",
                            "fonts-motoya-l-maruberi"};
  return kFace;
}

Result<std::filesystem::path> FindUiFace(const UiFace& face, const std::string& override_path, const FindFontFile& find,
                                         const std::filesystem::path& assets_dir) {
  if (!override_path.empty()) {
    if (IsFile(override_path)) return std::filesystem::path(override_path);
    return Fail(std::string("UI font: ") + face.env + " is \"" + override_path + "\", which is not a font file");
  }
  if (find) {
    if (std::optional<std::filesystem::path> found = find(face.family, face.style); found && IsFile(*found)) {
      return *found;
    }
  }
  const std::filesystem::path shipped = assets_dir / "fonts" / face.shipped;
  if (IsFile(shipped)) return shipped;
  return Fail(std::string("UI font: no ") + face.role + " face found; the font configuration has no " + face.family +
              " " + face.style + " and " + shipped.string() + " is not a file (install " + face.package +
              ", or set " + face.env + " to a .ttf file)");
}

Result<UiFonts> FindUiFonts(const FindFontFile& find, const std::filesystem::path& assets_dir) {
  UiFonts fonts;
  for (const UiFace* face : {&LatinUiFace(), &JapaneseUiFace()}) {
    const char* override_path = std::getenv(face->env);
    Result<std::filesystem::path> found =
        FindUiFace(*face, override_path != nullptr ? override_path : "", find, assets_dir);
    if (!found) return Fail(found.Error());
    (face == &LatinUiFace() ? fonts.latin : fonts.japanese) = std::move(*found);
  }
  return fonts;
}

}  // namespace lagoon
