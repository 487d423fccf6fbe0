// Finding the UI's two faces: a rounded, proportional Latin face for letters, digits and
// punctuation, and a Japanese face for kana, kanji and whatever the Latin face lacks. Each is
// asked of the system's font configuration first, else the copy shipped in assets/fonts/
// (platforms without fontconfig), so the game runs wherever its assets are. A shipped copy is
// an asset, looked for and read through Assets() (a phone's package has no files).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace lagoon {

// The largest font file read: the packaged CJK fonts are a few to some 25 MB.
inline constexpr std::uintmax_t kMaxUiFontBytes = std::uintmax_t{64} << 20;

// One face the UI asks for, and where else it may come from.
struct UiFace {
  const char* role;      // "Latin" or "Japanese", for messages
  const char* env;       // the variable that names a file in its place
  const char* family;    // what the font configuration is asked for
  const char* style;
  const char* shipped;   // the copy's file name under assets/fonts/
  const char* package;   // the Debian package that installs it
};

const UiFace& LatinUiFace();
const UiFace& JapaneseUiFace();

struct UiFonts {
  std::filesystem::path latin;
  std::filesystem::path japanese;
  // Whether each is the shipped copy, read through Assets() rather than opened as a file.
  bool latin_shipped = false;
  bool japanese_shipped = false;
};

// The font file of a family in a style, or nothing when no installed font is that family
// (a lookup never answers with a look-alike).
using FindFontFile =
    std::function<std::optional<std::filesystem::path>(std::string_view family, std::string_view style)>;

// One face: the file its variable names when set (a wrong one is an error, not a reason to
// pick another), else what `find` answers, else the shipped copy in `assets_dir`/fonts when
// Assets() has it. The failure names every place looked at and the package to install.
Result<std::filesystem::path> FindUiFace(const UiFace& face, const std::string& override_path, const FindFontFile& find,
                                         const std::filesystem::path& assets_dir);

// Both faces, each with its variable from the environment.
Result<UiFonts> FindUiFonts(const FindFontFile& find, const std::filesystem::path& assets_dir);

}  // namespace lagoon
