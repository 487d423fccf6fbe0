// SDL_main, the game's whole program, with the prototype SDL's SDL_main.h gives it. SDL's
// Android activity looks it up by that name in the shared library it loads, so it is
// exported from lagoon_main whatever the build hides.
#pragma once

extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]);
