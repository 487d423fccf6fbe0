// Built into every headless test program: SDL's include path (where <SDL.h> and its
// companions live) must not reach them, so no headless code can lean on SDL unnoticed.
#if __has_include(<SDL.h>) || __has_include(<SDL_mixer.h>) || __has_include(<SDL_ttf.h>) || __has_include(<SDL_image.h>)
#error "SDL's include path reaches a headless target"
#endif
