// lagoon: the desktop's executable, a thin main over the game's SDL_main in lagoon_main.
#include "app/game_main.h"

int main(int argc, char** argv) { return SDL_main(argc, argv); }
