// The user's folders: user-dirs.dirs read as xdg-user-dir reads it, the exported variable
// first, and no file in that place (huge, binary, a pipe, a device) able to stall or crash it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/platform/user_dirs.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(UserDirFromText, ReadsTheLineAsXdgUserDirDoes) {
  struct Case {
    std::string text;
    std::string folder;  // "" for not set
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/me/Pictures"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
       "/home/me/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},  // no newline at the end
      {"XDG_PICTURES_DIR=\"$HOME/Pictures/\"\n", "/home/me/Pictures"},
      {"  XDG_PICTURES_DIR = \"/srv/photos\"  # mine\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"\r\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"/srv/my \\\"best\\\" \\$hots \\\\ \\n\"\n", "/srv/my \"best\" $hots \\ \\n"},
      {"XDG_PICTURES_DIR=\"/srv/a\"\nXDG_PICTURES_DIR=\"/srv/b\"\n", "/srv/b"},     // the last line wins
      {"XDG_PICTURES_DIR=\"/srv/a\"\nXDG_PICTURES_DIR=\"oops\"\n", "/srv/a"},       // a bad line is skipped
      {"XDG_PICTURES_DIR=\"/srv/a\"\nXDG_PICTURES_DIR=\"$HOME\"\n", ""},            // ...the home folder is not
      // The home folder itself means "not set".
      {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
      {"XDG_PICTURES_DIR=\"/home/me\"\n", ""},
      {"XDG_PICTURES_DIR=\"/home/me/./\"\n", ""},
      // Not a folder we can name.
      {"# XDG_PICTURES_DIR=\"/srv/photos\"\n", ""},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
      {"XDG_PICTURES_DIR=\"\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOMEPictures\"\n", ""},
      {"XDG_PICTURES_DIR=\"$USER/Pictures\"\n", ""},
      {"XDG_PICTURES_DIR=\"/srv/$USER\"\n", ""},
      {"XDG_PICTURES_DIR=\"/srv/`id -un`\"\n", ""},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
      {"XDG_PICTURES_DIR=\"/srv/photos\n", ""},
      {"XDG_PICTURES_DIR=\"/srv/photos\" and more\n", ""},
      {"XDG_PICTURES_DIRS=\"/srv/photos\"\n", ""},
      {"MY_XDG_PICTURES_DIR=\"/srv/photos\"\n", ""},
      {"XDG_VIDEOS_DIR=\"/srv/videos\"\n", ""},
      {"XDG_PICTURES_DIR=\"/srv/a\0b\"\n"s, ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserDirFromText(c.text, "PICTURES", "/home/me").string(), c.folder) << c.text;
  }
  // Without a home folder "$HOME/" means nothing; an absolute folder still counts.
  EXPECT_EQ(UserDirFromText("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "PICTURES", ""), fs::path());
  EXPECT_EQ(UserDirFromText("XDG_PICTURES_DIR=\"/srv/photos\"\n", "PICTURES", ""), fs::path("/srv/photos"));
}

TEST(UserDirsFile, TheConfigFolderWhenAbsoluteElseHomes) {
  struct Case {
    const char* config_home;
    const char* home;
    const char* file;
  };
  const Case cases[] = {
      {"/cfg", "/home/me", "/cfg/user-dirs.dirs"},
      {nullptr, "/home/me", "/home/me/.config/user-dirs.dirs"},
      {"", "/home/me", "/home/me/.config/user-dirs.dirs"},
      {"cfg", "/home/me", "/home/me/.config/user-dirs.dirs"},  // a relative one is not used
      {nullptr, nullptr, ""},
      {nullptr, "me", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserDirsFile(c.config_home, c.home).string(), c.file)
        << (c.config_home ? c.config_home : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// The environment's own variables, pointed at a fresh folder and put back afterwards.
class UserDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lagoon-user-dirs-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "home" / ".config");
    for (const char* name : kVariables) {
      if (const char* old = std::getenv(name)) saved_[name] = old;
    }
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (dir_ / "home").c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : kVariables) {
      if (saved_.count(name) != 0) {
        setenv(name, saved_[name].c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  fs::path File() { return dir_ / "home" / ".config" / "user-dirs.dirs"; }
  void Write(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }

  static constexpr const char* kVariables[] = {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"};
  fs::path dir_;
  std::map<std::string, std::string> saved_;
};

TEST_F(UserDirTest, TheFileNamesTheFolderAndAnExportedAbsoluteOneWins) {
  EXPECT_EQ(UserDir("PICTURES"), fs::path());  // no file
  Write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(UserDir("PICTURES"), dir_ / "home" / "Bilder");
  setenv("XDG_PICTURES_DIR", "/srv/exported", 1);
  EXPECT_EQ(UserDir("PICTURES"), fs::path("/srv/exported"));
  setenv("XDG_PICTURES_DIR", "exported", 1);
  EXPECT_EQ(UserDir("PICTURES"), dir_ / "home" / "Bilder");
  // $XDG_CONFIG_HOME, when set, is where the file is looked for.
  fs::create_directories(dir_ / "cfg");
  std::ofstream(dir_ / "cfg" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/configured\"\n";
  setenv("XDG_CONFIG_HOME", (dir_ / "cfg").c_str(), 1);
  EXPECT_EQ(UserDir("PICTURES"), fs::path("/srv/configured"));
}

TEST_F(UserDirTest, OnlyTheFilesFirst64KiBAreRead) {
  const std::string line = "XDG_PICTURES_DIR=\"/srv/photos\"\n";
  const std::string filler(kUserDirsReadLimit, '#');
  Write(line + "#" + filler + "\n");
  EXPECT_EQ(UserDir("PICTURES"), fs::path("/srv/photos"));
  Write("#" + filler + "\n" + line);
  EXPECT_EQ(UserDir("PICTURES"), fs::path());
  // A line the limit cuts through is not read as a shorter folder.
  Write(std::string(kUserDirsReadLimit - 30, '\n') + "XDG_PICTURES_DIR=\"/srv/photos/cut/here/and/on\"\n");
  EXPECT_EQ(UserDir("PICTURES"), fs::path());
}

TEST_F(UserDirTest, ABinaryFileGivesWhatItsLinesSay) {
  std::mt19937 random(7);
  std::string noise(16 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  Write(noise + "\nXDG_PICTURES_DIR=\"/srv/after-the-noise\"\n" + noise);
  EXPECT_EQ(UserDir("PICTURES"), fs::path("/srv/after-the-noise"));
}

TEST_F(UserDirTest, OnlyARegularFileIsRead) {
  // A link to a file counts (dotfiles often are); a link to a device, a pipe or a folder does not.
  std::ofstream(dir_ / "real.dirs") << "XDG_PICTURES_DIR=\"/srv/linked\"\n";
  fs::create_symlink(dir_ / "real.dirs", File());
  EXPECT_EQ(UserDir("PICTURES"), fs::path("/srv/linked"));
  fs::remove(File());
  fs::create_symlink("/dev/zero", File());
  EXPECT_EQ(UserDir("PICTURES"), fs::path());
  fs::remove(File());
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);  // with no writer: opening it must not wait
  EXPECT_EQ(UserDir("PICTURES"), fs::path());
  fs::remove(File());
  fs::create_directory(File());
  EXPECT_EQ(UserDir("PICTURES"), fs::path());
}

}  // namespace
}  // namespace lagoon

namespace lagoon {
namespace {

// Where the save lives: XDG's data folder on the free desktops, whatever the platform's folder
// is (and nothing asked of the platform) decided only where XDG does not apply.
TEST(DataFolderFrom, XdgWhereItAppliesElseThePlatformsFolder) {
  using Folder = std::optional<std::filesystem::path>;
  struct Case {
    const char* name;
    bool xdg_applies;
    Folder xdg_data_home;
    bool platform_answers;  // false: no platform folder to ask at all
    Folder platform_folder;
    std::string expected;  // the folder, or "error: ..." for the failure
    bool platform_asked;
  };
  const Case cases[] = {
      {"a desktop", true, "/home/me/.local/share", true, "/elsewhere/Lagoon/", "/home/me/.local/share/lagoon", false},
      {"a desktop without a home", true, std::nullopt, true, "/elsewhere/Lagoon/",
       "error: no folder for the save: HOME is not an absolute path and XDG_DATA_HOME is unset", false},
      {"a phone", false, "/home/me/.local/share", true, "/data/user/0/lagoon/files/",
       "/data/user/0/lagoon/files/", true},
      {"a phone without XDG facts", false, std::nullopt, true, "/data/user/0/lagoon/files/",
       "/data/user/0/lagoon/files/", true},
      {"a platform naming none", false, "/home/me/.local/share", true, std::nullopt,
       "error: no folder for the save: the platform names no folder for the game's data", true},
      {"a platform naming an empty one", false, std::nullopt, true, "",
       "error: no folder for the save: the platform names no folder for the game's data", true},
      {"no platform folder to ask", false, "/home/me/.local/share", false, std::nullopt,
       "error: no folder for the save: the platform names no folder for the game's data", false},
  };
  for (const Case& c : cases) {
    bool asked = false;
    DataFolderFacts facts{c.xdg_applies, c.xdg_data_home, nullptr};
    if (c.platform_answers) {
      facts.platform_folder = [&] {
        asked = true;
        return c.platform_folder;
      };
    }
    const Result<std::filesystem::path> folder = DataFolderFrom(facts);
    EXPECT_EQ(folder ? folder->string() : "error: " + folder.Error(), c.expected) << c.name;
    EXPECT_EQ(asked, c.platform_asked) << c.name;
  }
}

}  // namespace
}  // namespace lagoon
