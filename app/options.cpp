// The command line: options and their checks, the usage text.
#include "app/options.h"

#include <charconv>
#include <optional>
#include <cmath>

#include "engine/base/decimal.h"
#include "engine/platform/platform.h"

namespace lagoon {

namespace {

bool ParseScreen(const std::string& text, Vec2& out) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int width = 0;
  int height = 0;
  auto [end_w, ec_w] = std::from_chars(text.data(), text.data() + x, width);
  auto [end_h, ec_h] = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
  if (ec_w != std::errc() || end_w != text.data() + x || ec_h != std::errc() ||
      end_h != text.data() + text.size() || width < 1 || height < 1 || width > 16384 || height > 16384) {
    return false;
  }
  out = Vec2(static_cast<float>(width), static_cast<float>(height));
  return true;
}

// A language code or a whole locale name ("ja", "ja-JP", "ja_JP.UTF-8") that names a language.
bool ValidLanguage(const std::string& code) {
  if (code.empty() || code.size() > 32) return false;
  for (char c : code) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!(letter || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '@')) return false;
  }
  return !LanguageCodeOfLocale(code).empty();
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  bool screen_given = false;
  bool window_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--data-dir") {
      if (!value(v)) return false;
      // An empty name would fall back to the player's real save folder.
      if (v.empty()) {
        error = "--data-dir: needs a folder, got an empty name";
        return false;
      }
      out.session.data_dir = v;
    } else if (arg == "--assets") {
      if (!value(v)) return false;
      // An empty name would quietly fall back to the assets found beside the program.
      if (v.empty()) {
        error = "--assets: needs a folder, got an empty name";
        return false;
      }
      out.session.assets_dir = v;
    } else if (arg == "--clock") {
      if (!value(v)) return false;
      out.session.clock = LocalDateTime::Parse(v);
      if (!out.session.clock) {
        error = "--clock: \"" + v + "\" is not a time of the form YYYY-MM-DD HH:MM:SS";
        return false;
      }
    } else if (arg == "--lang") {
      if (!value(v)) return false;
      if (!ValidLanguage(v)) {
        error = "--lang: \"" + v + "\" is not a language code such as ja or en";
        return false;
      }
      out.session.language_code = v;
    } else if (arg == "--more-apps-url") {
      if (!value(v)) return false;
      // Checked here too, so a wrong address is caught at start, not at the first press.
      if (Status valid = CheckWebAddress(v); !valid) {
        error = "--more-apps-url: " + valid.Error();
        return false;
      }
      out.session.more_apps_url = v;
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out.session.seed);
      if (ec != std::errc() || end != v.data() + v.size()) {
        error = "--seed: \"" + v + "\" is not a whole number >= 0";
        return false;
      }
    } else if (arg == "--screen") {
      if (!value(v)) return false;
      if (!ParseScreen(v, out.session.screen_size)) {
        error = "--screen: \"" + v + "\" is not WIDTHxHEIGHT in pixels, such as 1080x2340";
        return false;
      }
      screen_given = true;
    } else if (arg == "--device") {
      if (!value(v)) return false;
      out.session.device = FindDeviceProfile(v);
      if (out.session.device == nullptr) {
        error = "--device: no device named \"" + v + "\" (--list-devices shows them)";
        return false;
      }
    } else if (arg == "--safe-area") {
      if (!value(v)) return false;
      out.session.safe_area = ParsePixelRect(v);
      if (!out.session.safe_area) {
        error = "--safe-area: \"" + v + "\" is not X,Y,WIDTH,HEIGHT in pixels, such as 0,100,1080,2140";
        return false;
      }
    } else if (arg == "--list-devices") {
      out.list_devices = true;
    } else if (arg == "--fps") {
      out.session.show_fps = true;
    } else if (arg == "--window") {
      if (!value(v)) return false;
      Vec2 size{0.0f};
      if (!ParseScreen(v, size)) {
        error = "--window: \"" + v + "\" is not WIDTHxHEIGHT in pixels, such as 540x1170";
        return false;
      }
      out.window_width = static_cast<int>(size.x);
      out.window_height = static_cast<int>(size.y);
      window_given = true;
    } else if (arg == "--fullscreen") {
      out.fullscreen = true;
    } else if (arg == "--fixed-step") {
      out.fixed_step = true;
    } else if (arg == "--stats") {
      out.stats = true;
    } else if (arg == "--idle-fps") {
      if (!value(v)) return false;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out.idle_fps);
      if (ec != std::errc() || end != v.data() + v.size() || out.idle_fps < 0 || out.idle_fps > 240) {
        error = "--idle-fps: \"" + v + "\" is not a whole number of frames a second from 0 to 240";
        return false;
      }
    } else if (arg == "--stay") {
      out.stay = true;
    } else if (arg == "--ads") {
      if (!value(v)) return false;
      const std::optional<AdFill> fill = ParseAdFill(v);
      if (!fill) {
        error = "--ads: \"" + v + "\" is not one of fill, no-fill, fail-show";
        return false;
      }
      out.session.ad_fill = *fill;
    } else if (arg == "--ad-latency") {
      if (!value(v)) return false;
      double seconds = 0.0;
      if (!ParseDecimal(v, seconds) || seconds < 0.0 || seconds > TestAdNetwork::kMaxLatencySeconds) {
        error = "--ad-latency: \"" + v + "\" is not a number of seconds from 0 to 3600";
        return false;
      }
      out.session.ad_latency = seconds;
    } else if (arg == "--no-ads") {
      out.session.no_ads = true;
    } else if (arg == "--msaa") {
      if (!value(v)) return false;
      if (v != "0" && v != "2" && v != "4" && v != "8") {
        error = "--msaa: \"" + v + "\" is not 0, 2, 4 or 8";
        return false;
      }
      out.msaa = v[0] - '0';
    } else if (arg == "--script") {
      if (!value(v)) return false;
      out.script = v;
    } else if (arg == "--dump") {
      if (!value(v)) return false;
      // Caught here, not after the whole run has played.
      if (v.empty()) {
        error = "--dump: needs a file name or -, got an empty name";
        return false;
      }
      out.dump = v;
    } else {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  // A device brings its own screen unless one is given.
  if (out.session.device != nullptr && !screen_given) out.session.screen_size = out.session.device->screen_size;
  // The window shows that screen as tall as the default window, in its shape.
  if (out.session.device != nullptr && !window_given) {
    const Vec2 screen = out.session.screen_size;
    out.window_width = static_cast<int>(std::lround(screen.x * static_cast<float>(out.window_height) / screen.y));
  }
  if (const std::optional<PixelRect>& area = out.session.safe_area) {
    const Vec2 screen = out.session.screen_size;
    if (area->x + area->width > screen.x || area->y + area->height > screen.y) {
      error = "--safe-area: it reaches beyond the " + std::to_string(static_cast<int>(screen.x)) + "x" +
              std::to_string(static_cast<int>(screen.y)) + " screen";
      return false;
    }
  }
  out.window_given = window_given;
  return true;
}

}  // namespace lagoon
