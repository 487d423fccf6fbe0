// The `prefs` command of the executable: lists, reads, writes and deletes the stored
// preferences from the command line, for support and for testing by hand.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace lagoon {

// Runs `prefs [--data-dir DIR] list | get KEY | set KEY VALUE --int|--float|--string |
// delete KEY` on DIR/prefs.db (DIR defaults to `default_data_dir`). `args` are the words after
// `prefs`. `list` and `get` only read the file; `set` and `delete` open it as the game does.
// Returns the exit code: 0 success, 1 failure (missing key, bad value, file trouble), 2 bad usage.
int RunPrefsTool(const std::vector<std::string>& args, const std::filesystem::path& default_data_dir,
                 std::ostream& out, std::ostream& err);

}  // namespace lagoon
