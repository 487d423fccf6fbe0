// The user's own folders on the desktop (Pictures and the like), found as xdg-user-dir finds
// them: the exported $XDG_<NAME>_DIR when absolute, else the line in user-dirs.dirs, which the
// desktop writes but does not export.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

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

// The folder for `name` from the environment and the user's user-dirs.dirs, empty when not set.
// Only a regular file is read, and at most kUserDirsReadLimit bytes of it.
std::filesystem::path UserDir(std::string_view name);

}  // namespace lagoon
