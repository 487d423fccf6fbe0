// The user's own folders on the desktop (Pictures and the like), found as xdg-user-dir finds
// them: the exported $XDG_<NAME>_DIR when absolute, else the line in user-dirs.dirs, which the
// desktop writes but does not export. Where XDG does not apply, the platform's data folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/base/result.h"

namespace lagoon {

// The most of user-dirs.dirs that is read; a longer file is read only that far.
inline constexpr size_t kUserDirsReadLimit = 64 * 1024;

// $XDG_CONFIG_HOME/user-dirs.dirs when that is absolute, else $HOME/.config/user-dirs.dirs;
// empty when neither is known. Null arguments count as unset.
std::filesystem::path UserDirsFile(const char* config_home, const char* home);

// The folder `text` (user-dirs.dirs' contents) gives for `name` ("PICTURES" for the line
// XDG_PICTURES_DIR="..."): the last such line's value, "$HOME/" at its start made `home`'s.
// Empty when no line gives an absolute folder, or the one given is the home folder itself.
std::filesystem::path UserDirFromText(std::string_view text, std::string_view name, std::string_view home);

// The folder for `name` from the environment and the user's user-dirs.dirs, empty when not set
// or where XDG does not apply. Only a regular file is read, and at most kUserDirsReadLimit
// bytes of it.
std::filesystem::path UserDir(std::string_view name);

// Whether the XDG folders are this platform's: the free desktops (Linux, the BSDs), not
// Android, Apple's systems, Windows or the browser, which each name their own folders.
bool XdgApplies();

// What decides where the save lives.
struct DataFolderFacts {
  bool xdg_applies = true;
  std::optional<std::filesystem::path> xdg_data_home;  // $XDG_DATA_HOME, else HOME/.local/share
  // The platform's own folder for the game's data (SDL's preference path); asked only where
  // XDG does not apply, since asking may make the folder. Null or nothing: there is none.
  std::function<std::optional<std::filesystem::path>()> platform_folder;
};

// The save's folder: xdg_data_home/lagoon where XDG applies, else the platform's folder; the
// failure says which was missing.
Result<std::filesystem::path> DataFolderFrom(const DataFolderFacts& facts);

// DataFolderFrom with this platform's facts and `platform_folder`.
Result<std::filesystem::path> DataFolder(
    const std::function<std::optional<std::filesystem::path>()>& platform_folder);

}  // namespace lagoon
