// The backend tests' temporary folder goes, with what was written into it, when its owner does.
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lagoon {
namespace {

TEST(ScopedTempDir, RemovesItsFolderAndContentsWhenItGoes) {
  std::filesystem::path path;
  {
    const ScopedTempDir dir("lagoon_scoped_temp_dir_test");
    path = dir.Path();
    ASSERT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::create_directories(path / "fonts");
    std::ofstream(path / "fonts" / "a.ttf") << "font";
  }
  EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

}  // namespace
}  // namespace lagoon
