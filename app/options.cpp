// The command line: options and their checks, the usage text.
#include "app/options.h"

#include <charconv>
#include <optional>
#include <cmath>

#include "engine/base/decimal.h"
#include "engine/platform/platform.h"

namespace lagoon {

namespace {

// Turns the argument words into an Options, stopping at the first bad word with a message. Values
// with a fixed form are checked where they are read, by the helpers here or by the engine's
// parsers. Rules that join several options wait until the loop is done, so the order of the words
// does not matter to them. The result is filled in along the way: a later option replaces an
// earlier one of the same name, and after a failure part of it may already be set.
bool ParseScreen(const std::string& text, Vec2& out) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int width = 0;
  int height = 0;
  // The conversion stops at the first character it cannot use, so both end pointers are compared
  // with where the number should end. "1080x2340" passes, while "1080x2340px" stops at the "p" and
  // is refused.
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
  // The length and the character set are tested first. A word that passes both must still yield a
  // language from the engine's own locale lookup.
  if (code.empty() || code.size() > 32) return false;
  for (char c : code) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!(letter || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '@')) return false;
  }
  return !LanguageCodeOfLocale(code).empty();
}

// The words after the program name, one at a time; Value takes the word after an option.
class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
  bool Done() const { return at_ >= args_.size(); }
  const std::string& Next() { return args_[at_++]; }
  bool Value(const std::string& option, std::string& into, std::string& error) {
    if (at_ >= args_.size()) {
      error = option + " needs a value";
      return false;
    }
    into = args_[at_++];
    return true;
  }

 private:
  const std::vector<std::string>& args_;
  size_t at_ = 0;
};

// What one family of options made of a word: not one of its options, read, or wrong.
enum class Parsed { kNotMine, kOk, kFailed };

Parsed Outcome(bool ok) { return ok ? Parsed::kOk : Parsed::kFailed; }

// The sizes given on the command line, which a device's own then does not replace.
struct Given {
  bool screen = false;
  bool window = false;
};

// What the run does: help, version, the device list, the script and the dump.
Parsed ParseRunOption(const std::string& arg, ArgReader& in, Options& out, std::string& error) {
  std::string v;
  if (arg == "--headless") {
    out.headless = true;
  } else if (arg == "--help" || arg == "-h") {
    out.help = true;
  } else if (arg == "--version") {
    out.version = true;
  } else if (arg == "--list-devices") {
    out.list_devices = true;
  } else if (arg == "--script") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    out.script = v;
  } else if (arg == "--dump") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    // Caught here, not after the whole run has played.
    if (v.empty()) {
      error = "--dump: needs a file name or -, got an empty name";
      return Parsed::kFailed;
    }
    out.dump = v;
  } else {
    return Parsed::kNotMine;
  }
  return Parsed::kOk;
}

// Where the game's files are, and the device it believes it runs on: clock, language, seed.
Parsed ParseGameOption(const std::string& arg, ArgReader& in, SessionOptions& out, std::string& error) {
  std::string v;
  if (arg == "--data-dir") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    // An empty name would fall back to the player's real save folder.
    if (v.empty()) {
      error = "--data-dir: needs a folder, got an empty name";
      return Parsed::kFailed;
    }
    out.data_dir = v;
  } else if (arg == "--assets") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    // An empty name would quietly fall back to the assets found beside the program.
    if (v.empty()) {
      error = "--assets: needs a folder, got an empty name";
      return Parsed::kFailed;
    }
    out.assets_dir = v;
  } else if (arg == "--clock") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    out.clock = LocalDateTime::Parse(v);
    if (!out.clock) error = "--clock: \"" + v + "\" is not a time of the form YYYY-MM-DD HH:MM:SS";
    return Outcome(out.clock.has_value());
  } else if (arg == "--lang") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    if (!ValidLanguage(v)) {
      error = "--lang: \"" + v + "\" is not a language code such as ja or en";
      return Parsed::kFailed;
    }
    out.language_code = v;
  } else if (arg == "--more-apps-url") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    // Checked here too, so a wrong address is caught at start, not at the first press.
    if (Status valid = CheckWebAddress(v); !valid) {
      error = "--more-apps-url: " + valid.Error();
      return Parsed::kFailed;
    }
    out.more_apps_url = v;
  } else if (arg == "--seed") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out.seed);
    if (ec != std::errc() || end != v.data() + v.size()) {
      error = "--seed: \"" + v + "\" is not a whole number >= 0";
      return Parsed::kFailed;
    }
  } else {
    return Parsed::kNotMine;
  }
  return Parsed::kOk;
}

// The screen's shape: its size, a phone's profile, the safe area, the frame-rate text.
Parsed ParseScreenOption(const std::string& arg, ArgReader& in, SessionOptions& out, Given& given,
                         std::string& error) {
  std::string v;
  if (arg == "--screen") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    if (!ParseScreen(v, out.screen_size)) {
      error = "--screen: \"" + v + "\" is not WIDTHxHEIGHT in pixels, such as 1080x2340";
      return Parsed::kFailed;
    }
    given.screen = true;
  } else if (arg == "--device") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    out.device = FindDeviceProfile(v);
    if (out.device == nullptr) error = "--device: no device named \"" + v + "\" (--list-devices shows them)";
    return Outcome(out.device != nullptr);
  } else if (arg == "--safe-area") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    out.safe_area = ParsePixelRect(v);
    if (!out.safe_area) {
      error = "--safe-area: \"" + v + "\" is not X,Y,WIDTH,HEIGHT in pixels, such as 0,100,1080,2140";
    }
    return Outcome(out.safe_area.has_value());
  } else if (arg == "--fps") {
    out.show_fps = true;
  } else {
    return Parsed::kNotMine;
  }
  return Parsed::kOk;
}

// The desktop window: its size, fullscreen, how often it draws, its multisampling.
Parsed ParseWindowOption(const std::string& arg, ArgReader& in, Options& out, Given& given, std::string& error) {
  std::string v;
  if (arg == "--window") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    Vec2 size{0.0f};
    if (!ParseScreen(v, size)) {
      error = "--window: \"" + v + "\" is not WIDTHxHEIGHT in pixels, such as 540x1170";
      return Parsed::kFailed;
    }
    out.window_width = static_cast<int>(size.x);
    out.window_height = static_cast<int>(size.y);
    given.window = true;
  } else if (arg == "--fullscreen") {
    out.fullscreen = true;
  } else if (arg == "--fixed-step") {
    out.fixed_step = true;
  } else if (arg == "--stats") {
    out.stats = true;
  } else if (arg == "--idle-fps") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out.idle_fps);
    if (ec != std::errc() || end != v.data() + v.size() || out.idle_fps < 0 || out.idle_fps > 240) {
      error = "--idle-fps: \"" + v + "\" is not a whole number of frames a second from 0 to 240";
      return Parsed::kFailed;
    }
  } else if (arg == "--stay") {
    out.stay = true;
  } else if (arg == "--msaa") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    if (v != "0" && v != "2" && v != "4" && v != "8") {
      error = "--msaa: \"" + v + "\" is not 0, 2, 4 or 8";
      return Parsed::kFailed;
    }
    out.msaa = v[0] - '0';
  } else if (arg == "--gl") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    if (v != "desktop" && v != "es") {
      error = "--gl: \"" + v + "\" is not desktop or es";
      return Parsed::kFailed;
    }
    out.gl = v == "es" ? GlFlavour::Es : GlFlavour::Desktop;
  } else {
    return Parsed::kNotMine;
  }
  return Parsed::kOk;
}

// How the test ad network answers.
Parsed ParseAdOption(const std::string& arg, ArgReader& in, SessionOptions& out, std::string& error) {
  std::string v;
  if (arg == "--ads") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    const std::optional<AdFill> fill = ParseAdFill(v);
    if (!fill) {
      error = "--ads: \"" + v + "\" is not one of fill, no-fill, fail-show";
      return Parsed::kFailed;
    }
    out.ad_fill = *fill;
  } else if (arg == "--ad-latency") {
    if (!in.Value(arg, v, error)) return Parsed::kFailed;
    double seconds = 0.0;
    if (!ParseDecimal(v, seconds) || seconds < 0.0 || seconds > TestAdNetwork::kMaxLatencySeconds) {
      error = "--ad-latency: \"" + v + "\" is not a number of seconds from 0 to 3600";
      return Parsed::kFailed;
    }
    out.ad_latency = seconds;
  } else if (arg == "--no-ads") {
    out.no_ads = true;
  } else {
    return Parsed::kNotMine;
  }
  return Parsed::kOk;
}

// What the options say together: a device's screen and window shape, a safe area on the screen.
bool FinishOptions(Given given, Options& out, std::string& error) {
  // A device brings its own screen unless one is given.
  if (out.session.device != nullptr && !given.screen) out.session.screen_size = out.session.device->screen_size;
  // The window shows that screen as tall as the default window, in its shape.
  if (out.session.device != nullptr && !given.window) {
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
  out.window_given = given.window;
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  Given given;
  ArgReader in(args);
  while (!in.Done()) {
    const std::string& arg = in.Next();
    Parsed parsed = ParseRunOption(arg, in, out, error);
    if (parsed == Parsed::kNotMine) parsed = ParseGameOption(arg, in, out.session, error);
    if (parsed == Parsed::kNotMine) parsed = ParseScreenOption(arg, in, out.session, given, error);
    if (parsed == Parsed::kNotMine) parsed = ParseWindowOption(arg, in, out, given, error);
    if (parsed == Parsed::kNotMine) parsed = ParseAdOption(arg, in, out.session, error);
    if (parsed == Parsed::kNotMine) error = "unknown option \"" + arg + "\"";
    if (parsed != Parsed::kOk) return false;
  }
  return FinishOptions(given, out, error);
}

}  // namespace lagoon
