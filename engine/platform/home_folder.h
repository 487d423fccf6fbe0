// The user's home folder and the XDG base folders under it, for the desktop's save, cache and
// pictures. A home that is not an absolute path is no home: a relative one would put the save
// wherever the game happens to be started.
#pragma once

#include <filesystem>
#include <optional>

namespace lagoon {

// $HOME when it is an absolute path, else the password database's entry for this user when
// that is; none when neither is.
std::optional<std::filesystem::path> HomeFolder();

// $variable when it is an absolute path (the XDG rule: others are ignored), else
// HOME/under_home; none without a home.
std::optional<std::filesystem::path> XdgBaseFolder(const char* variable, const char* under_home);

}  // namespace lagoon
