// Scenario scripts: one command a line, '#' starts a comment.
//   wait SECONDS | frames N                      let game time pass
//   app pause|resume|focus-lost|focus-gained|quit  lifecycle notifications (quit saves, ends the run)
//   clock +SECONDS | clock -SECONDS              move the wall clock, no game time passing
//   call COMPONENT.OPERATION [ARGS...]           a public operation of the first such component
//   dump FILE                                    write a state dump now ('-': standard output)
//   press X Y | drag X Y | release               the first touch, in screen pixels (origin bottom-left)
//   click NAME                                   press and release on the first active UI object NAME
//   tap NAME                                     press and release on the screen point of the first
//                                                active scene object NAME (its world position)
//   throw-water X Z                              press on the water at world (X, Z), release a frame later
//   stroke SECONDS                               press on the dolphin, stroke it that long, release
//   screenshot FILE.png                          a picture of the window (windowed runs only)
//   ads fill|no-fill|fail-show | ads latency SECONDS  how the test ad network answers from now on
//   ad watch | ad close                          the full-screen ad showing: watched to its end
//                                                and closed, or closed now (one frame follows)
//   wheel X Y NOTCHES                            the mouse wheel over a screen point (up is positive)
//   check-cutouts                                fails when shown UI lies under a cut-out or a
//                                                rounded corner of the screen (--device), or
//                                                within half a millimetre of one; a turned
//                                                image counts as the circle its box holds
//   photo                                        photo mode's shot, as the camera button takes it
// The whole script is checked before it runs; every error reads "FILE:LINE: reason". One wait,
// frames or stroke lasts at most a day of game time; a UTF-8 byte-order mark may open the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"

namespace lagoon {

struct ScenarioCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

struct Scenario {
  std::string file;
  std::vector<ScenarioCommand> commands;
};

// Parses and checks `text`; on failure returns false with "FILE:LINE: reason" in `error`.
bool ParseScenario(std::string_view text, const std::string& file, const ComponentRegistry& registry,
                   Scenario& out, std::string& error);

// Reads a script file whole; false with "FILE: reason" for a folder, a file that cannot be read
// or one larger than a script may be (1 MiB).
bool ReadScript(const std::string& file, std::string& text, std::string& error);

// Reads and parses a script file.
bool LoadScenario(const std::string& file, const ComponentRegistry& registry, Scenario& out, std::string& error);

struct ScenarioOutcome {
  bool ok = true;
  bool quit = false;   // the script ended the run with "app quit"
  std::string error;   // "FILE:LINE: reason"
};

ScenarioOutcome RunScenario(Session& session, const Scenario& scenario);

// Writes a dump to `file` ('-': standard output); false with a message on failure.
bool WriteDump(const Session& session, const std::string& file, std::string& error);

}  // namespace lagoon
