// Fontconfig lookup: a listing filtered on family and style, not a match, since a match
// always answers with something.
#include "engine/backends/fontconfig/fontconfig_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lagoon {

std::optional<std::filesystem::path> FontconfigFile(std::string_view family, std::string_view style) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  const std::string family_text(family);
  const std::string style_text(style);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_text.c_str()));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style_text.c_str()));
  FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, wanted);
  std::vector<std::filesystem::path> files;
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
      files.emplace_back(reinterpret_cast<const char*>(file));
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(wanted);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (files.empty()) return std::nullopt;
  // The same file on every run when two are installed (a copy under ~/.fonts, say).
  return *std::min_element(files.begin(), files.end());
}

}  // namespace lagoon
