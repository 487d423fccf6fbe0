// EmberExtension: small helpers shared across the game: the device language table, its
// conversions and the device's culture here, the screen getters (EmberScreen) and the scene
// helpers (EmberScene) in their own files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/platform_info.h"
#include "engine/platform/culture_catalogue.h"
#include "engine/platform/os_version.h"
#include "engine/render/image_files.h"
#include "game/util/EmberScene.h"
#include "game/util/EmberScreen.h"

namespace lagoon {

enum class DeviceLanguage : int32_t {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
  Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};

struct EmberExtension : EmberScreen, EmberScene {
  static constexpr int32_t kLanguageCount = 43;
  // An unlisted code: no member of DeviceLanguage.
  static constexpr DeviceLanguage kNotListed = static_cast<DeviceLanguage>(-1);

  // Language codes, indexed by DeviceLanguage.
  static constexpr std::array<std::string_view, kLanguageCount> LanguageCodeList = {
      "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr",
      "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "nn", "pl", "pt", "ro",
      "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-CN", "zh-TW", "zz"};

  // The code at that position; "zz" outside the table.
  static std::string_view GetLanguageCode(DeviceLanguage language);
  // The position of the first code equal to `code` (exact, case-sensitive); kNotListed for
  // any other code.
  static DeviceLanguage GetSystemLanguage(std::string_view code);
  // The value's name as the table spells it ("ChineseSimplified"); "" outside the table.
  static std::string_view LanguageName(DeviceLanguage language);

  // The device's language, as the platform reports it.
  static DeviceLanguage DeviceLanguageOf(const PlatformInfo& device) { return GetSystemLanguage(device.language_code); }
  // The specific culture of the device's language: the first culture of the catalogue whose
  // English name is the language's name, made specific; empty when no culture has that name.
  static CultureInfo GetCurrentCultureInfo(const PlatformInfo& device) { return CultureOf(DeviceLanguageOf(device)); }
  static CultureInfo CultureOf(DeviceLanguage language);

  // The OS version from the platform's description; 0 when unreadable.
  static int32_t OSVersionMajor(const PlatformInfo& platform) { return OsVersionMajor(platform.os_description); }
  static int32_t OSVersionMinor(const PlatformInfo& platform) { return OsVersionMinor(platform.os_description); }

  // Image files, through the platform's codec (engine/render/image_files.h says how each
  // behaves on a missing or undecodable file).
  static Result<std::shared_ptr<const Texture>> TextureFromFile(ImageCodec& codec, const std::string& path) {
    return lagoon::TextureFromFile(codec, path);
  }
  static std::shared_ptr<const Sprite> SpriteFromTexture(std::shared_ptr<const Texture> texture, TexelRect rect,
                                                         Vec2 pivot) {
    return lagoon::SpriteFromTexture(std::move(texture), rect, pivot);
  }
  static Result<std::shared_ptr<const Sprite>> SpriteFromFile(ImageCodec& codec, const std::string& path) {
    return lagoon::SpriteFromFile(codec, path);
  }
  static Status SpriteToJPEG(ImageCodec& codec, const Sprite& sp, const std::string& path, int32_t quality) {
    return SpriteToJpeg(codec, sp, path, quality);
  }
  static Status SpriteToPNG(ImageCodec& codec, const Sprite& sp, const std::string& path) {
    return SpriteToPng(codec, sp, path);
  }
  static Status RenderTargetToPNG(Renderer& renderer, RenderTargetId render_texture, const std::string& path,
                                  bool alpha, ImageCodec& codec) {
    return RenderTargetToPng(renderer, render_texture, path, alpha, codec);
  }
};

}  // namespace lagoon
