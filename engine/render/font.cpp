// UI font lookup: the override, the font configuration, the shipped copy, in that order.
#include "engine/render/font.h"

#include <cstdlib>
#include <system_error>

#include "engine/base/asset_files.h"

namespace lagoon {
namespace {

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  // With an error code passed in, a missing or unreadable path answers false instead of throwing.
  return std::filesystem::is_regular_file(path, ec);  // follows the alternatives symlinks
}

struct FoundFace {
  std::filesystem::path file;
  bool shipped = false;
};

// Tries the sources in order and stops at the first that answers. `shipped` records which kind of
// path came back, since only a shipped copy is read through Assets().
Result<FoundFace> FindFace(const UiFace& face, const std::string& override_path, const FindFontFile& find,
                           const std::filesystem::path& assets_dir) {
  // The override and the configuration's answer are the system's files, not assets.
  if (!override_path.empty()) {
    if (IsFile(override_path)) return FoundFace{override_path, false};
    return Fail(std::string("UI font: ") + face.env + " is \"" + override_path + "\", which is not a font file");
  }
  // An empty `find` is allowed and skipped, as calling it would throw. An answer that is not a
  // file falls through to the shipped copy, unlike a wrong override.
  if (find) {
    if (std::optional<std::filesystem::path> found = find(face.family, face.style); found && IsFile(*found)) {
      return FoundFace{*found, false};
    }
  }
  const std::filesystem::path shipped = assets_dir / "fonts" / face.shipped;
  if (Assets().Has(shipped)) return FoundFace{shipped, true};
  return Fail(std::string("UI font: no ") + face.role + " face found; the font configuration has no " + face.family +
              " " + face.style + " and " + shipped.string() + " is not a file (install " + face.package +
              ", or set " + face.env + " to a .ttf file)");
}

}  // namespace

// Returns the same static object on every call; FindUiFonts relies on that when it compares
// addresses.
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

// Drops the `shipped` flag, so a caller that must know how to read the file needs FindUiFonts.
Result<std::filesystem::path> FindUiFace(const UiFace& face, const std::string& override_path, const FindFontFile& find,
                                         const std::filesystem::path& assets_dir) {
  Result<FoundFace> found = FindFace(face, override_path, find, assets_dir);
  if (!found) return Fail(found.Error());
  return std::move(found->file);
}

Result<UiFonts> FindUiFonts(const FindFontFile& find, const std::filesystem::path& assets_dir) {
  UiFonts fonts;
  for (const UiFace* face : {&LatinUiFace(), &JapaneseUiFace()}) {
    const char* override_path = std::getenv(face->env);
    // An unset variable gives null, which a std::string cannot be built from. It becomes "", so
    // unset and set-but-empty both mean no override.
    Result<FoundFace> found = FindFace(*face, override_path != nullptr ? override_path : "", find, assets_dir);
    // Both faces or neither: the first failure ends the search, so when both are absent only the
    // Latin one is reported.
    if (!found) return Fail(found.Error());
    // Tells the faces apart by address, to fill the path and its flag for the same face.
    const bool latin = face == &LatinUiFace();
    (latin ? fonts.latin : fonts.japanese) = std::move(found->file);
    (latin ? fonts.latin_shipped : fonts.japanese_shipped) = found->shipped;
  }
  return fonts;
}

}  // namespace lagoon
