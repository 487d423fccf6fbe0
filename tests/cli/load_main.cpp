// load_main LIBRARY [ARGS...]: loads the game's shared library as SDL's Android activity
// does, with dlopen, finds SDL_main by name and runs it with ARGS; exits with its code. A
// library that will not load or has no SDL_main exits 3, saying why.
#include <dlfcn.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: load_main LIBRARY [ARGS...]\n");
    return 3;
  }
  // Every symbol resolved now: a library missing one fails here, not in the middle of a run.
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "load_main: %s\n", dlerror());
    return 3;
  }
  using MainFunction = int (*)(int, char**);
  dlerror();
  auto* sdl_main = reinterpret_cast<MainFunction>(dlsym(library, "SDL_main"));
  if (sdl_main == nullptr) {
    const char* why = dlerror();
    std::fprintf(stderr, "load_main: %s: no SDL_main (%s)\n", argv[1], why != nullptr ? why : "a null symbol");
    return 3;
  }
  // The program name the game sees is the library's, as an activity has no executable of its own.
  std::vector<char*> args(argv + 1, argv + argc);
  args.push_back(nullptr);
  const int code = sdl_main(argc - 1, args.data());
  std::fflush(stdout);
  return code;
}
