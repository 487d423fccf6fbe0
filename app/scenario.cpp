// Scenario scripts: reading a script whole, then running it against a session.
#include "app/scenario.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "engine/base/decimal.h"
#include "engine/base/file_read.h"
#include "engine/data/state_dump.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "game/ui/BackKey.h"

namespace lagoon {

namespace {

// Splits on blanks; "double quotes" keep blanks inside one word.
bool Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
  // The caller reuses one vector for the whole script, so the last line's words go first. A blank
  // or comment-only line leaves it empty and still returns true.
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A comment starts only where a word could begin: in `call A.B x#y` the last word is `x#y`,
    // while ` # note` ends the line.
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    // A quote opens a quoted word only as the word's first character; further in, it is an
    // ordinary character. There is no escape for a quote inside quotes.
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') word.push_back(line[i++]);
      if (i >= line.size()) {
        error = "unterminated quote";
        return false;
      }
      // Steps over the closing quote, which ends the word even with no blank after it: `"a b"c`
      // gives two words, `a b` and `c`.
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.push_back(line[i++]);
    }
    // Pushed even when empty, so `""` is a way to pass an empty argument.
    words.push_back(std::move(word));
  }
  return true;
}

// Also reads coordinates and wheel notches. Sign and range are left to the caller, which is why
// the checks for seconds test for a negative value themselves.
bool ParseSeconds(const std::string& text, double& out) { return ParseDecimal(text, out); }

// One command runs at most a day of game time: longer is a typo that would hang the run.
constexpr int64_t kMaxCommandSeconds = 86400;
// 86400 seconds at 60 frames each: 5,184,000 frames.
constexpr int64_t kMaxCommandFrames = kMaxCommandSeconds * 60;
// A script is a few hundred lines; a larger file is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Shared by wait and stroke; `value` is the word as the script spells it, not the parsed number.
std::string TooLong(const std::string& verb, const std::string& value) {
  return verb + " takes at most " + std::to_string(kMaxCommandSeconds) + " seconds (a day of game time), got " +
         value;
}

// The whole word must be the number: "12x" stops early at the x and "1.5" at the point, so both
// fail. A value beyond 64 bits or an empty word comes back as an error code, and "-1" parses but
// fails the last test.
bool ParseCount(const std::string& text, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// True when `name` is one of the back key's outcomes.
bool ParseBackClosed(const std::string& name) {
  // An outcome missing from this list cannot be expected by a script, so a new value of BackClosed
  // belongs here and in the message of CheckGame, which spells the names out by hand.
  for (BackClosed closed : {BackClosed::Nothing, BackClosed::ToySub, BackClosed::WhistleSub, BackClosed::Book,
                            BackClosed::Settings, BackClosed::Offer}) {
    if (name == BackClosedName(closed)) return true;
  }
  return false;
}

// Each family of commands checks its commands' words before the run, the reason they are
// wrong or "", and runs them once checked, "" or the reason the run fails there.

// Game time and the app's life: wait, frames, clock, app.
std::string CheckTime(const ScenarioCommand& c, const ComponentRegistry&) {
  const auto& a = c.args;
  if (c.verb == "wait") {
    double seconds = 0;
    if (a.size() != 1 || !ParseSeconds(a[0], seconds) || seconds < 0) return "wait takes a number of seconds >= 0";
    if (seconds > static_cast<double>(kMaxCommandSeconds)) return TooLong(c.verb, a[0]);
  } else if (c.verb == "frames") {
    int64_t count = 0;
    if (a.size() != 1 || !ParseCount(a[0], count)) return "frames takes a whole number >= 0";
    if (count > kMaxCommandFrames) {
      return "frames takes at most " + std::to_string(kMaxCommandFrames) + " (a day of game time), got " + a[0];
    }
  } else if (c.verb == "app") {
    static const char* const kEvents[] = {"pause", "resume", "focus-lost", "focus-gained", "quit"};
    bool known = false;
    // The count is tested before a[0] is read, so `app` with no word falls through to the message
    // instead of reading past the end.
    for (const char* e : kEvents) known = known || (a.size() == 1 && a[0] == e);
    if (!known) return "app takes one of: pause, resume, focus-lost, focus-gained, quit";
  } else if (c.verb == "clock") {
    double seconds = 0;
    // The sign is required, and the empty test must come before a[0][0]. Only the part behind the
    // sign is parsed, so "-90" gives 90 here, and a second sign as in "+-5" is refused.
    if (a.size() != 1 || a[0].empty() || (a[0][0] != '+' && a[0][0] != '-') ||
        !ParseSeconds(a[0].substr(1), seconds) || seconds < 0) {
      return "clock takes +SECONDS or -SECONDS";
    }
    // Wherever the clock stands, a move longer than the calendar leaves it.
    if (seconds > LocalDateTime::Latest().seconds - LocalDateTime::Earliest().seconds) {
      return "clock " + a[0] + " moves the wall clock beyond the years 0000 to 9999";
    }
  }
  return {};
}

// Parses the same words again and ignores the results of the parsers: CheckTime has accepted these
// very words, so they cannot fail here. The other Run functions lean on their checks in the same
// way.
std::string RunTime(Session& session, const ScenarioCommand& c) {
  Scene& scene = session.GetScene();
  if (c.verb == "wait") {
    double seconds = 0;
    ParseSeconds(c.args[0], seconds);
    session.Wait(seconds);
  } else if (c.verb == "frames") {
    int64_t count = 0;
    ParseCount(c.args[0], count);
    session.Frames(count);
  } else if (c.verb == "app") {
    const std::string& event = c.args[0];
    if (event == "pause") scene.NotifyPause(true);
    if (event == "resume") scene.NotifyPause(false);
    if (event == "focus-lost") scene.NotifyFocus(false);
    if (event == "focus-gained") scene.NotifyFocus(true);
    if (event == "quit") scene.NotifyQuit();  // the run ends after it
  } else if (c.verb == "clock") {
    double seconds = 0;
    ParseSeconds(c.args[0].substr(1), seconds);
    const bool back = c.args[0][0] == '-';
    // The destination is worked out and tested before anything moves, so a refused command leaves
    // the wall clock where it stood. The range is one of local dates, hence the conversion from
    // UTC.
    const LocalDateTime moved = LocalFromUtc(UtcTime{scene.Wall().NowUtc().seconds + (back ? -seconds : seconds)});
    if (!moved.InRange()) {
      const std::string edge =
          back ? "before " + LocalDateTime::Earliest().ToText() : "past " + LocalDateTime::Latest().ToText();
      return "clock " + c.args[0] + " moves the wall clock " + edge;
    }
    // No frame is stepped here; the game meets the new time in the next command that runs one.
    scene.Wall().Move(back ? -seconds : seconds);
  }
  return {};
}

// The game's own operations: call, back, lang.
std::string CheckGame(const ScenarioCommand& c, const ComponentRegistry& registry) {
  const auto& a = c.args;
  if (c.verb == "call") {
    if (a.empty()) return "call takes COMPONENT.OPERATION [ARGS...]";
    // The first dot divides the word: "A.B.C" means operation "B.C" of type "A". A dot at either
    // end leaves one half empty and is refused.
    const size_t dot = a[0].find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == a[0].size()) {
      return "call takes COMPONENT.OPERATION, got \"" + a[0] + "\"";
    }
    const std::string type_name = a[0].substr(0, dot);
    const std::string operation = a[0].substr(dot + 1);
    // The registry knows types and operations, not what the scene holds. A type that is registered
    // but absent from the scene passes here and fails in Session::Call when the command runs.
    const ComponentType* type = registry.Find(type_name);
    if (type == nullptr) return "unknown component type \"" + type_name + "\"";
    if (type->operations.find(operation) == type->operations.end()) {
      return type_name + " has no operation \"" + operation + "\"";
    }
  } else if (c.verb == "back") {
    // Without a word any outcome is accepted; with one, RunGame compares it with what really
    // closed.
    if (a.size() > 1 || (a.size() == 1 && !ParseBackClosed(a[0]))) {
      return "back takes nothing, or what it must close: toy-sub, whistle-sub, book, settings, offer or nothing";
    }
  } else if (c.verb == "lang") {
    if (a.size() != 1 || LanguageCodeOfLocale(a[0]).empty()) return "lang takes a language code such as ja, en or ja_JP.UTF-8";
  }
  return {};
}

std::string RunGame(Session& session, const ScenarioCommand& c) {
  if (c.verb == "call") {
    const size_t dot = c.args[0].find('.');
    // The first word is COMPONENT.OPERATION; only those after it go to the operation, which is the
    // first to look at them.
    const std::vector<std::string> args(c.args.begin() + 1, c.args.end());
    return session.Call(c.args[0].substr(0, dot), c.args[0].substr(dot + 1), args);
  }
  if (c.verb == "back") {
    // The key acts before the outcome is compared, so on a mismatch something may already have
    // closed when the run stops.
    const BackClosed closed = session.Back();
    if (!c.args.empty() && c.args[0] != BackClosedName(closed)) {
      return std::string("back closed ") + BackClosedName(closed) + ", not " + c.args[0];
    }
    session.Step();
  } else if (c.verb == "lang") {
    session.SetDeviceLanguage(c.args[0]);
  }
  return {};
}

// What the run writes or checks: dump, screenshot, photo, check-cutouts, check-overlaps.
std::string CheckOutput(const ScenarioCommand& c, const ComponentRegistry&) {
  // photo, check-cutouts and check-overlaps share the last branch. A new verb of this family that
  // takes words needs a branch of its own before it.
  const auto& a = c.args;
  if (c.verb == "dump") {
    if (a.size() != 1) return "dump takes one file name ('-' for standard output)";
  } else if (c.verb == "screenshot") {
    // Five characters are the least that leave a name before ".png"; the size test also comes
    // first so that size() - 4 cannot wrap below zero. Case counts: "a.PNG" is refused.
    if (a.size() != 1 || a[0].size() < 5 || a[0].substr(a[0].size() - 4) != ".png") {
      return "screenshot takes one FILE.png";
    }
  } else if (!a.empty()) {
    return c.verb + " takes nothing";
  }
  return {};
}

// The names of a check's findings in one line.
std::string Joined(const std::vector<std::string>& names, const char* separator) {
  // The separator goes before each name but the first: A and B with ", " give "A, B".
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : separator) + name;
  return text;
}

// No frame is stepped here, so the two checks judge the screen as the command before them left it.
std::string RunOutput(Session& session, const ScenarioCommand& c) {
  if (c.verb == "dump") {
    std::string problem;
    // The returned bool can be dropped because WriteDump fills `problem` on each of its failure
    // paths and leaves it empty on success.
    WriteDump(session, c.args[0], problem);
    return problem;
  }
  if (c.verb == "screenshot") return session.Screenshot(c.args[0]);
  if (c.verb == "photo") return session.TakePhoto();
  if (c.verb == "check-cutouts") {
    const std::vector<std::string> under = session.UiUnderCutouts();
    if (!under.empty()) {
      return "UI under a cut-out or a rounded corner of the screen, or within half a millimetre of one: " +
             Joined(under, ", ");
    }
  } else if (c.verb == "check-overlaps") {
    const std::vector<std::string> pairs = session.OverlappingControls();
    // Each entry already reads "A and B", so a semicolon keeps the pairs apart.
    if (!pairs.empty()) return "shown controls lie over each other: " + Joined(pairs, "; ");
  }
  return {};
}

// The touch and the wheel as the platform reports them: press, drag, release, click, tap, wheel.
std::string CheckPointer(const ScenarioCommand& c, const ComponentRegistry&) {
  const auto& a = c.args;
  if (c.verb == "press" || c.verb == "drag") {
    double x = 0;
    double y = 0;
    // Points outside the screen and negative numbers pass: only the count and the form of the
    // words are checked.
    if (a.size() != 2 || !ParseSeconds(a[0], x) || !ParseSeconds(a[1], y)) return c.verb + " takes screen X Y in pixels";
  } else if (c.verb == "release") {
    if (!a.empty()) return "release takes nothing";
  } else if (c.verb == "click") {
    // Only the count is checked. The name is looked up when the command runs, since objects may
    // appear or become active during the script.
    if (a.size() != 1) return "click takes the name of a UI object";
  } else if (c.verb == "tap") {
    if (a.size() != 1) return "tap takes the name of a scene object";
  } else if (c.verb == "wheel") {
    double x = 0;
    double y = 0;
    double notches = 0;
    if (a.size() != 3 || !ParseSeconds(a[0], x) || !ParseSeconds(a[1], y) || !ParseSeconds(a[2], notches)) {
      return "wheel takes screen X Y in pixels and a number of notches (up is positive)";
    }
  }
  return {};
}

std::string RunPointer(Session& session, const ScenarioCommand& c) {
  if (c.verb == "press" || c.verb == "drag") {
    double x = 0;
    double y = 0;
    ParseSeconds(c.args[0], x);
    ParseSeconds(c.args[1], y);
    const Vec2 point(static_cast<float>(x), static_cast<float>(y));
    if (c.verb == "press") {
      session.Press(point);
    } else {
      session.Drag(point);
    }
    // Each report gets a frame of its own; otherwise a press and the release on the next line
    // would reach the game in the same frame.
    session.Step();
  } else if (c.verb == "release") {
    session.Release();
    session.Step();
  } else if (c.verb == "click") {
    // Click and Tap step their own two frames, so none is added here.
    return session.Click(c.args[0]);
  } else if (c.verb == "tap") {
    return session.Tap(c.args[0]);
  } else if (c.verb == "wheel") {
    double x = 0;
    double y = 0;
    double notches = 0;
    ParseSeconds(c.args[0], x);
    ParseSeconds(c.args[1], y);
    ParseSeconds(c.args[2], notches);
    session.GetInput().Wheel(Vec2(static_cast<float>(x), static_cast<float>(y)), Vec2(0.0f, static_cast<float>(notches)));
    session.Step();
  }
  return {};
}

// A player's gestures on the scene's objects: throw-water, stroke.
std::string CheckGesture(const ScenarioCommand& c, const ComponentRegistry&) {
  const auto& a = c.args;
  double x = 0;
  double z = 0;
  if (c.verb == "throw-water") {
    if (a.size() != 2 || !ParseSeconds(a[0], x) || !ParseSeconds(a[1], z)) return "throw-water takes world X Z";
  } else if (c.verb == "stroke") {
    double seconds = 0;
    if (a.size() != 1 || !ParseSeconds(a[0], seconds) || seconds < 0) return "stroke takes a number of seconds >= 0";
    if (seconds > static_cast<double>(kMaxCommandSeconds)) return TooLong(c.verb, a[0]);
  }
  return {};
}

std::string RunGesture(Session& session, const ScenarioCommand& c) {
  const Scene& scene = session.GetScene();
  if (c.verb == "throw-water") {
    double x = 0;
    double z = 0;
    ParseSeconds(c.args[0], x);
    ParseSeconds(c.args[1], z);
    // Found by its name in the scene, like the Dolphin below: renaming either object makes its
    // gesture fail with a reason.
    const GameObject* water = scene.FindByName("WaterSurface");
    if (water == nullptr) return "the scene has no WaterSurface";
    // The script gives only X and Z; the height is the water object's own, so that the projected
    // point lies on the surface.
    const Vec2 point = session.ScreenPointOf(Vec3(static_cast<float>(x), water->Position().y, static_cast<float>(z)));
    session.Press(point);
    session.Step();
    session.Release();
    session.Step();
  } else if (c.verb == "stroke") {
    double seconds = 0;
    ParseSeconds(c.args[0], seconds);
    const GameObject* dolphin = scene.FindByName("Dolphin");
    if (dolphin == nullptr) return "the scene has no Dolphin";
    // Taken once, before the press. The finger keeps circling this screen point even if the
    // dolphin swims on meanwhile.
    const Vec2 start = session.ScreenPointOf(dolphin->Position());
    session.Press(start);
    session.Step();
    // At 60 frames a second, 2 seconds make 120 drags, plus one frame each for the press and the
    // release. Zero seconds leave just those two.
    const auto frames = static_cast<int64_t>(std::llround(seconds / Session::kFrameSeconds));
    for (int64_t i = 0; i < frames; ++i) {
      // Small circles, as a finger stroking would make.
      const float angle = static_cast<float>(i) * 0.3f;
      // The radius is 12 pixels. At 0.3 radians a frame a full circle takes about 21 frames, and
      // the first drag jumps 12 pixels to the right of the press.
      session.Drag(start + Vec2(std::cos(angle), std::sin(angle)) * 12.0f);
      session.Step();
    }
    session.Release();
    session.Step();
  }
  return {};
}

// The test ad network: ads, ad.
std::string CheckAds(const ScenarioCommand& c, const ComponentRegistry&) {
  const auto& a = c.args;
  if (c.verb == "ads") {
    double seconds = 0;
    // The two forms differ in their number of words, so at most one of these is true, and a[1] is
    // read below only when it exists.
    const bool fill = a.size() == 1 && ParseAdFill(a[0]);
    const bool latency = a.size() == 2 && a[0] == "latency";
    if (!fill && !latency) return "ads takes one of: fill, no-fill, fail-show, or latency SECONDS";
    // The limit comes from TestAdNetwork, but the message spells it out by hand, so the two have
    // to be changed together.
    if (latency && (!ParseSeconds(a[1], seconds) || seconds < 0 || seconds > TestAdNetwork::kMaxLatencySeconds)) {
      return "ads latency takes a number of seconds from 0 to 3600, got " + a[1];
    }
  } else if (c.verb == "ad") {
    if (a.size() != 1 || (a[0] != "watch" && a[0] != "close")) return "ad takes watch or close";
  }
  return {};
}

std::string RunAds(Session& session, const ScenarioCommand& c) {
  if (c.verb == "ads") {
    double seconds = 0;
    // The condition does the parsing as well: `&&` has filled `seconds` before SetAdLatency reads
    // it. For any word but "latency" the number is not touched and the word is read as a fill
    // mode.
    return c.args[0] == "latency" && ParseSeconds(c.args[1], seconds)
               ? session.SetAdLatency(seconds)
               : session.SetAdFill(ParseAdFill(c.args[0]).value_or(AdFill::Fill));
  }
  // CheckAds lets through only watch and close, so whatever is not watch is close.
  return c.args[0] == "watch" ? session.WatchAd() : session.CloseAd();
}

// One command of the language. `run` expects words that `check` has accepted and indexes them
// without testing their count.
struct Verb {
  std::string_view name;
  std::string (*check)(const ScenarioCommand&, const ComponentRegistry&);
  std::string (*run)(Session&, const ScenarioCommand&);
};

// Adding a command takes a row here and a branch in both functions of its family. The functions
// tell their verbs apart by name, and in most of them a verb without a branch passes and then does
// nothing.
constexpr Verb kVerbs[] = {
    {"wait", CheckTime, RunTime},
    {"frames", CheckTime, RunTime},
    {"app", CheckTime, RunTime},
    {"clock", CheckTime, RunTime},
    {"call", CheckGame, RunGame},
    {"back", CheckGame, RunGame},
    {"lang", CheckGame, RunGame},
    {"dump", CheckOutput, RunOutput},
    {"screenshot", CheckOutput, RunOutput},
    {"photo", CheckOutput, RunOutput},
    {"check-cutouts", CheckOutput, RunOutput},
    {"check-overlaps", CheckOutput, RunOutput},
    {"press", CheckPointer, RunPointer},
    {"drag", CheckPointer, RunPointer},
    {"release", CheckPointer, RunPointer},
    {"click", CheckPointer, RunPointer},
    {"tap", CheckPointer, RunPointer},
    {"wheel", CheckPointer, RunPointer},
    {"throw-water", CheckGesture, RunGesture},
    {"stroke", CheckGesture, RunGesture},
    {"ads", CheckAds, RunAds},
    {"ad", CheckAds, RunAds},
};

// Names match exactly, case included. The pointer leads into the static table and so stays valid;
// null means an unknown verb.
const Verb* FindVerb(std::string_view name) {
  for (const Verb& verb : kVerbs) {
    if (verb.name == name) return &verb;
  }
  return nullptr;
}

// Checks one command; returns the reason it is wrong, or "".
std::string Check(const ScenarioCommand& c, const ComponentRegistry& registry) {
  const Verb* verb = FindVerb(c.verb);
  if (verb == nullptr) return "unknown command \"" + c.verb + "\"";
  return verb->check(c, registry);
}

}  // namespace

// `file` only names the script in messages; nothing is opened here. Parsing stops at the first
// wrong line, and `out` then still holds the commands before it, so use it only when this returns
// true.
bool ParseScenario(std::string_view text, const std::string& file, const ComponentRegistry& registry,
                   Scenario& out, std::string& error) {
  out.file = file;
  out.commands.clear();
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  int line_number = 0;
  size_t start = 0;
  std::vector<std::string> words;
  while (start <= text.size()) {
    // For the last line find gives npos, which min turns into the end of the text. In "a\nb" the
    // lines are 0 to 1 and 2 to 3, and the second ends the loop.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    // Counts blank and comment lines too, so that the number matches what an editor shows.
    ++line_number;
    std::string reason;
    if (!Tokenize(line, words, reason)) {
      error = file + ":" + std::to_string(line_number) + ": " + reason;
      return false;
    }
    if (!words.empty()) {
      // Copies the words, since the vector is refilled by the next line.
      ScenarioCommand command{line_number, words[0], {words.begin() + 1, words.end()}};
      if (std::string problem = Check(command, registry); !problem.empty()) {
        error = file + ":" + std::to_string(line_number) + ": " + problem;
        return false;
      }
      out.commands.push_back(std::move(command));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return true;
}

bool ReadScript(const std::string& file, std::string& text, std::string& error) {
  // Tells apart the two failures that get a message of their own; any other passes on the reader's
  // reason. `text` is changed only on success.
  FileFault fault = FileFault::kNone;
  Result<std::vector<uint8_t>> bytes = ReadRegularFile(file, kMaxScriptBytes, &fault);
  if (bytes) {
    text.assign(bytes->begin(), bytes->end());
    return true;
  }
  if (fault == FileFault::kFolder) {
    error = file + ": is a folder, not a script";
  } else if (fault == FileFault::kTooLarge) {
    error = file + ": is larger than a script may be (" + std::to_string(kMaxScriptBytes) + " bytes)";
  } else {
    error = bytes.Error();
  }
  return false;
}

bool LoadScenario(const std::string& file, const ComponentRegistry& registry, Scenario& out, std::string& error) {
  std::string text;
  // Parsing starts only after a successful read, so `error` holds the reason of whichever step
  // failed.
  return ReadScript(file, text, error) && ParseScenario(text, file, registry, out, error);
}

bool WriteDump(const Session& session, const std::string& file, std::string& error) {
  const std::string text = DumpText(session.Dump()) + "\n";
  if (file == "-") {
    // A closed or full standard output must not pass for a written dump.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush stands first so that it runs in any case: buffered text may meet a closed pipe or
    // a full disk only now, after fwrite has reported success.
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout)) {
      error = "-: cannot write the dump to standard output";
      return false;
    }
    return true;
  }
  // Binary mode keeps line ends the same on each platform; an earlier dump of that name is
  // replaced.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushed before the test, so that a write error still held back by the buffer is seen. A file
  // that did not open fails the same test.
  out.flush();
  if (!out) {
    error = file + ": cannot write the dump";
    return false;
  }
  return true;
}

// Runs the commands in order and stops at the first failure; what the earlier ones did to the
// session stays done. The line number comes from the command, as the text is no longer at hand.
ScenarioOutcome RunScenario(Session& session, const Scenario& scenario) {
  for (const ScenarioCommand& c : scenario.commands) {
    // A parsed script holds only known verbs; any other command does nothing.
    const Verb* verb = FindVerb(c.verb);
    if (verb == nullptr) continue;
    if (std::string problem = verb->run(session, c); !problem.empty()) {
      return ScenarioOutcome{false, false, scenario.file + ":" + std::to_string(c.line) + ": " + problem};
    }
    // CheckTime has made sure of the one word. Commands after the quit are not run, and the
    // outcome counts as a success.
    if (c.verb == "app" && c.args[0] == "quit") return ScenarioOutcome{true, true, {}};
  }
  return {};
}

}  // namespace lagoon
