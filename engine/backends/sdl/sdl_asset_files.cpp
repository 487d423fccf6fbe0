// SdlAssetFiles: open (checked first where there is a file system to check), then read the
// stream within the limit.
#include "engine/backends/sdl/sdl_asset_files.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace lagoon {

namespace {

// The stream for `path`, or null with `fault` and `error` saying why.
SDL_RWops* OpenStream(const std::filesystem::path& path, std::uintmax_t max_bytes, FileFault& fault,
                      std::string& error) {
#ifdef __ANDROID__
  // The package is no file system to look at: SDL opens the asset, or says why not.
  (void)max_bytes;
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (stream == nullptr) {
    fault = FileFault::kMissing;
    error = path.string() + ": cannot open: " + SDL_GetError();
  }
  return stream;
#else
  // The descriptor's checks first, so a named pipe cannot block and a device is never read.
  Result<OpenedFile> opened = OpenRegularFile(path, max_bytes, &fault);
  if (!opened) {
    error = opened.Error();
    return nullptr;
  }
  std::FILE* file = ::fdopen(opened->fd, "rb");
  if (file == nullptr) {
    fault = FileFault::kUnreadable;
    error = path.string() + ": cannot open: " + std::strerror(errno);
    ::close(opened->fd);
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
  if (stream == nullptr) {
    fault = FileFault::kUnreadable;
    error = path.string() + ": cannot open: " + SDL_GetError();
    std::fclose(file);
  }
  return stream;
#endif
}

}  // namespace

Result<std::vector<uint8_t>> SdlAssetFiles::Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                                 FileFault* fault) {
  FileFault why = FileFault::kNone;
  std::string error;
  SDL_RWops* stream = OpenStream(path, max_bytes, why, error);
  if (fault != nullptr) *fault = why;
  if (stream == nullptr) return Fail(error);
  return ReadAssetStream(stream, path, max_bytes, fault);
}

Result<std::vector<uint8_t>> ReadAssetStream(SDL_RWops* stream, const std::filesystem::path& path,
                                             std::uintmax_t max_bytes, FileFault* fault) {
  if (fault != nullptr) *fault = FileFault::kNone;
  auto fail = [&](FileFault reason, const std::string& text) -> Result<std::vector<uint8_t>> {
    SDL_RWclose(stream);
    if (fault != nullptr) *fault = reason;
    return Fail(path.string() + ": " + text);
  };
  const std::string too_large = "larger than " + std::to_string(max_bytes) + " bytes";
  // Negative when the stream cannot say; the read below keeps to the limit regardless.
  const Sint64 size = SDL_RWsize(stream);
  if (size > 0 && static_cast<std::uintmax_t>(size) > max_bytes) return fail(FileFault::kTooLarge, too_large);

  std::vector<uint8_t> bytes;
  if (size > 0) bytes.reserve(static_cast<size_t>(size));
  uint8_t chunk[64 * 1024];
  for (;;) {
    const std::uintmax_t left = max_bytes - bytes.size();  // never negative: past the limit fails below
    const size_t want = left >= sizeof chunk ? sizeof chunk : static_cast<size_t>(left) + 1;
    SDL_ClearError();
    const size_t got = SDL_RWread(stream, chunk, 1, want);
    if (got == 0) {
      // SDL says end of file and a failed read alike with a 0; only a failure leaves an error.
      const char* error = SDL_GetError();
      if (error != nullptr && *error != '\0') return fail(FileFault::kUnreadable, std::string("cannot read: ") + error);
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > max_bytes) return fail(FileFault::kTooLarge, too_large);
  }
  SDL_RWclose(stream);
  return bytes;
}

}  // namespace lagoon
