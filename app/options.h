// The command line of the lagoon executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/platform/window.h"

namespace lagoon {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  // The window (ignored with --headless).
  int window_width = 540;
  int window_height = 1170;
  bool window_given = false;  // --window: that size exactly, not fitted to the display
  bool fullscreen = false;
  bool fixed_step = false;  // one game step per presented frame, for repeatable pictures
  bool stats = false;       // print frame figures on exit
  int idle_fps = 30;        // frames a second at rest; 0 keeps the full rate
  bool stay = false;        // keep the window open when the script ends
  bool list_devices = false;
  int msaa = -1;            // samples per pixel for the scene's edges; 0 none, -1 the renderer's choice
  GlFlavour gl = GlFlavour::Desktop;  // the kind of GL context the window asks for
  std::optional<std::string> script;
  std::optional<std::string> dump;
  SessionOptions session;
};

inline constexpr const char* kUsage =
    "usage: lagoon [--headless] [OPTIONS]\n"
    "       lagoon prefs [--data-dir DIR] list | get KEY | set KEY VALUE --int|--float|--string | delete KEY\n"
    "\n"
    "  --headless            run without window or sound, in fixed 1/60 s steps\n"
    "  --window WxH          window size (default 540x1170 fitted to the display, or as last left;\n"
    "                        F11 toggles fullscreen, Esc closes what is open)\n"
    "  --fullscreen          start fullscreen\n"
    "  --fixed-step          one 1/60 s game step per presented frame (repeatable pictures)\n"
    "  --stats               print frame times, draw calls and start-up time on exit\n"
    "  --idle-fps N          frames a second after 10 s at rest (default 30; 0: the full rate)\n"
    "  --stay                keep the window open after the script ends\n"
    "  --msaa N              multisampling: 0, 2, 4 or 8 samples a pixel (default 4 on a GPU, 0 in software GL)\n"
    "  --gl desktop|es       the GL context: desktop 3.3 core or ES 3.0 (default desktop)\n"
    "  --data-dir DIR        where the save lives (default $XDG_DATA_HOME/lagoon)\n"
    "  --assets DIR          the game's assets folder (default: found next to the program)\n"
    "  --clock \"YYYY-MM-DD HH:MM:SS\"  start of the wall clock (default: now)\n"
    "  --lang CODE           device language, e.g. ja, en, ja_JP.UTF-8 (default: the system's)\n"
    "  --more-apps-url URL   the maker's page of other apps, https:// (default: the scene's)\n"
    "  --seed N              random seed (default 0)\n"
    "  --screen WxH          screen size in pixels (default 1080x2340)\n"
    "  --ads fill|no-fill|fail-show  how the test ad network answers (default fill)\n"
    "  --ad-latency SECONDS  how long it takes to answer a load (default 1)\n"
    "  --no-ads              run with an ad network that never fills\n"
    "  --device NAME         a phone's shape: screen, density, safe area, cut-outs\n"
    "  --safe-area X,Y,W,H   the safe area in screen pixels, origin bottom-left\n"
    "  --list-devices        print the device shapes --device knows\n"
    "  --fps                 show the frame rate (F3 toggles it)\n"
    "  --script FILE         run a scenario script\n"
    "  --dump FILE           write the state dump at the end ('-': standard output)\n"
    "  --help, --version\n";

// Parses argv (without the program name); false with a message naming the option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace lagoon
