// SdlPrefPath: SDL's folder for the game's data, made where SDL puts it (under
// $XDG_DATA_HOME on this desktop, which shows the answer is SDL's own).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backends/sdl/sdl_pref_path.h"
#include "tests/backends/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

TEST(SdlPrefPathTest, NamesAndMakesTheGamesFolder) {
  ScopedTempDir dir("lagoon_sdl_pref_path");
  const ScopedEnv data_home("XDG_DATA_HOME", dir.Path().string());
  const std::optional<std::filesystem::path> folder = SdlPrefPath();
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(*folder, dir.Path() / "Lagoon/");
  EXPECT_TRUE(std::filesystem::is_directory(*folder)) << *folder;
}

}  // namespace
}  // namespace lagoon
