// Photo mode on a renderer that draws: the picture is taken at the screen's size without
// the UI, written under the pictures folder by date and time, confirmed by a thumbnail for
// two seconds and then handed to the device; where nothing can be written the log says why.
// The shot itself flashes the screen white and sounds the shutter, unless sound is off.
// Nothing placed in the folders beforehand (a link, a file of the same name) is written over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/render/renderer.h"
#include "engine/platform/device_bridge.h"
#include "game/ui/PhotoScript.h"
#include "engine/ui/image.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

// Draws a known picture into whichever target is active, remembering what it was asked.
class PaintingRenderer final : public Renderer {
 public:
  void Resize(int, int) override {}
  // Counted so that a test can show a photo does not go through the full draw, which includes the
  // UI.
  void Render(Scene&) override { ++full_frames; }
  int DrawCalls() const override { return 0; }
  bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
  // Keeps the size of the latest target, which ReadActiveTarget then uses. The fixed id lets a
  // test tell this target from the window.
  Result<RenderTargetId> CreateRenderTarget(int width, int height) override {
    target_width = width;
    target_height = height;
    return RenderTargetId{7};
  }
  void DestroyRenderTarget(RenderTargetId id) override { destroyed = id; }
  void SetActiveTarget(RenderTargetId id) override { active = id; }
  RenderTargetId ActiveTarget() const override { return active; }
  // Notes the target active at the moment of drawing, so a scene drawn before its target was set
  // would be recorded as Window.
  void RenderSceneOnly(Scene&) override { scene_only_into = active; }
  // The size comes from the last target created, whichever one is active. A single marked byte is
  // enough to follow the picture through scaling and encoding.
  Result<Texture> ReadActiveTarget(PixelFormat format) override {
    Texture picture = Texture::Blank(target_width, target_height, format);
    picture.pixels[0] = 200;  // the top-left pixel's red
    return picture;
  }

  // A target_width still at 0 means that no target was ever asked for.
  int target_width = 0, target_height = 0, full_frames = 0;
  RenderTargetId active = RenderTargetId::Window;
  RenderTargetId scene_only_into = RenderTargetId::Window;
  RenderTargetId destroyed = RenderTargetId::Window;
};

// "Encodes" as the size and the first pixel, so the file shows what was written.
class TextCodec final : public ImageCodec {
 public:
  Result<Texture> Decode(std::span<const uint8_t>) override { return Fail("no decoder"); }
  // A 1080 x 2340 picture whose first byte is 200 becomes "1080x2340 200"; one without pixels ends
  // in -1. The conditional makes the byte an int, so it prints as a number and not as a character.
  Result<std::vector<uint8_t>> EncodePng(const Texture& t) override {
    const std::string text = std::to_string(t.width) + "x" + std::to_string(t.height) + " " +
                             std::to_string(t.pixels.empty() ? -1 : t.pixels[0]);
    return std::vector<uint8_t>(text.begin(), text.end());
  }
  Result<std::vector<uint8_t>> EncodeJpeg(const Texture& t, int) override { return EncodePng(t); }
};

// Records what the game shares.
class RecordingDevice final : public DeviceBridge {
 public:
  // The files and cache folders are two separate places under the root. Neither is created here,
  // so the photo code has to make what it needs.
  explicit RecordingDevice(std::filesystem::path root) : root_(std::move(root)) {}
  Result<std::string> FilesDir() override { return (root_ / "files").string(); }
  Result<std::string> CacheDir() override { return (root_ / "cache").string(); }
  // One entry per share, the path and the type joined by a space. It reports success, so a test
  // can compare the whole list.
  Status ShareFile(const std::string& path, std::string_view mime_type) override {
    shared.push_back(path + " " + std::string(mime_type));
    return {};
  }
  Result<std::string> OsDescription() override { return std::string("Android 14. API 34. Build AP1A.240305.019"); }
  std::vector<std::string> shared;

 private:
  std::filesystem::path root_;
};

// A missing file reads as an empty string, so a comparison with the expected text fails without an
// exception.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsRegularFile(const std::filesystem::path& path) {
  // symlink_status does not follow links, so a link to a regular file answers false here.
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path));
}

// Everything in `folder`, hidden files too; empty when there is no folder.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code overload a missing folder gives the end iterator at once, and the loop is
  // skipped instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Looks for the text anywhere within a log entry, so callers may give just the start of a message.
bool LogHas(Session& session, const std::string& line) {
  const nlohmann::ordered_json dump = session.Dump();
  for (const auto& entry : dump["log"]) {
    if (entry.get<std::string>().find(line) != std::string::npos) return true;
  }
  return false;
}

// Points the environment into the test's folder, launches a game there and swaps in the fake
// renderer, codec and device. The scene's services hold plain pointers to these members, so the
// session has to end before the fixture is destroyed.
class PhotoTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const char* name : {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"}) {
      // Variables that were not set get no entry, which is how TearDown tells "unset" from "set
      // but empty".
      if (const char* old = std::getenv(name)) saved_env_[name] = old;
    }
    unsetenv("XDG_PICTURES_DIR");
    // The user-dirs.dirs of whoever runs the tests stays out of them.
    setenv("XDG_CONFIG_HOME", (data_dir_ / "config").c_str(), 1);
    // "$HOME" in a user-dirs.dirs file now leads into the temporary folder too.
    setenv("HOME", data_dir_.c_str(), 1);
    LaunchAndStart();
    device_ = std::make_unique<RecordingDevice>(data_dir_);
    // The services belong to the launched session's scene, so the fakes can go in only after
    // LaunchAndStart, and another launch would need them again.
    Services& services = GetScene().GetServices();
    services.renderer = &renderer_;
    services.images = &codec_;
    services.device = device_.get();
    services.platform.screen_size = Vec2(1080.0f, 2340.0f);
  }
  void TearDown() override {
    // The game ends while the environment still points into the test's folder; the base class then
    // finds no session left to end.
    session_.reset();
    for (const char* name : {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"}) {
      if (saved_env_.count(name) != 0) {
        setenv(name, saved_env_[name].c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    // Runs last because it deletes the data folder.
    GameTest::TearDown();
  }

  PhotoScript& Photo() { return *GetScene().FindComponent<PhotoScript>(); }

  PaintingRenderer renderer_;
  TextCodec codec_;
  std::unique_ptr<RecordingDevice> device_;
  std::map<std::string, std::string> saved_env_;
};

// The start clock written as a file name. Later photos in the same second get a number before the
// extension.
const std::string kFirstName = "Lagoon_2026-03-14_09-30-00.png";

TEST_F(PhotoTest, TheCameraButtonWritesTheSceneAtScreenSizeByDateAndTime) {
  ASSERT_EQ(Game().Click("ButtonPhoto"), "");
  EXPECT_EQ(renderer_.target_width, 1080);
  EXPECT_EQ(renderer_.target_height, 2340);
  EXPECT_EQ(renderer_.scene_only_into, RenderTargetId{7});  // the UI stays out
  EXPECT_EQ(renderer_.full_frames, 0);
  EXPECT_EQ(renderer_.active, RenderTargetId::Window);     // the window draws again next
  EXPECT_EQ(renderer_.destroyed, RenderTargetId{7});

  // The click's two frames add their time to the start clock 09:30:00.
  const std::filesystem::path photo = data_dir_ / "files" / "photos" / "Lagoon_2026-03-14_09-30-00.png";
  EXPECT_EQ(Photo().LastPhoto, photo.string());
  EXPECT_EQ(ReadText(photo), "1080x2340 200");
  EXPECT_TRUE(LogHas(Game(), "photo: saved " + photo.string()));
}

TEST_F(PhotoTest, AThumbnailForTwoSecondsThenTheFileIsShared) {
  Game().TakePhoto();
  GameObject* thumbnail = GetScene().FindByPath("Canvas/PhotoThumbnail");
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_TRUE(thumbnail->ActiveSelf());
  const std::string small = GetScene().FindByPath("Canvas/PhotoThumbnail/Picture")->GetComponent<Image>()->sprite;
  // The picture is shown from a file in the cache, under the photo's own file name.
  EXPECT_EQ(small, (data_dir_ / "cache" / "thumbnails" / std::filesystem::path(Photo().LastPhoto).filename()).string());
  EXPECT_EQ(ReadText(small), "360x780 22");  // each pixel the mean of a 3 x 3 block: 200 / 9
  // Just short of the two seconds; the later 0.2 brings the total to 2.1, just past them.
  Game().Wait(1.9);
  EXPECT_TRUE(thumbnail->ActiveSelf());
  EXPECT_TRUE(device_->shared.empty());
  Game().Wait(0.2);
  EXPECT_FALSE(thumbnail->ActiveSelf());
  EXPECT_EQ(device_->shared, std::vector<std::string>{Photo().LastPhoto + " image/png"});
}

// [The shutter] -------------------------------------------------------------------------

int ShutterSounds(Session& session) {
  // The count covers the whole run of the session, so a test compares running totals: 1, still 1,
  // then 2.
  const nlohmann::ordered_json dump = session.Dump();
  int count = 0;
  for (const auto& played : dump["audio"]) count += played["clip"] == "sounds/se_shutter.wav" ? 1 : 0;
  return count;
}

TEST_F(PhotoTest, TheShotFlashesWhiteThenFadesAndTheScreenStillTakesPresses) {
  GameObject* flash = GetScene().FindByPath("Canvas/PhotoFlash");
  ASSERT_NE(flash, nullptr);
  // Both flashes reuse this one Image, so the reference follows the second photo as well.
  const Image& white = *flash->GetComponent<Image>();
  ASSERT_FALSE(flash->ActiveInHierarchy());
  Game().TakePhoto();
  ASSERT_NE(Photo().LastPhoto, "");
  EXPECT_TRUE(flash->ActiveInHierarchy());
  EXPECT_EQ(Vec3(white.color), Vec3(1.0f));
  EXPECT_FLOAT_EQ(white.color.w, PhotoScript::kFlashAlpha);
  Game().Wait(0.2);
  EXPECT_TRUE(flash->ActiveInHierarchy());
  EXPECT_GT(white.color.w, 0.0f);
  EXPECT_LT(white.color.w, PhotoScript::kFlashAlpha);
  // Over the whole screen, yet a press goes through it to the button below.
  const std::string first = Photo().LastPhoto;
  ASSERT_EQ(Game().Click("ButtonPhoto"), "");
  // A new path proves that the press reached the button under the white image.
  EXPECT_NE(Photo().LastPhoto, first);
  // A bound, not the exact start value, because the click runs frames of its own in which the fade
  // has already begun.
  EXPECT_GT(white.color.w, 0.8f) << "the second photo flashes afresh";
  // At least 0.5 seconds after the first shot but little more than 0.3 after the second, so an end
  // timer left from the first would have hidden the image by now.
  Game().Wait(0.3);  // past the first flash's end, which does not cut the second one short
  EXPECT_TRUE(flash->ActiveInHierarchy());
  Game().Wait(0.15);
  EXPECT_FALSE(flash->ActiveInHierarchy());
  EXPECT_TRUE(GetScene().FindByPath("Canvas/PhotoThumbnail")->ActiveSelf()) << "the thumbnail outlasts the flash";
}

TEST_F(PhotoTest, TheShutterSoundsOncePerPhotoUnlessSoundIsOff) {
  Game().TakePhoto();
  EXPECT_EQ(ShutterSounds(Game()), 1);
  const std::string first = Photo().LastPhoto;
  Game().Wait(2.5);
  // 1 turns the sound off and 0 turns it on again.
  Manager().PushSoundButton(1);
  Game().TakePhoto();
  // Shows that the unchanged count comes from the sound setting and not from a photo that failed.
  EXPECT_NE(Photo().LastPhoto, first) << "the second photo was taken";
  EXPECT_EQ(ShutterSounds(Game()), 1);
  Manager().PushSoundButton(0);
  Game().TakePhoto();
  EXPECT_EQ(ShutterSounds(Game()), 2);
}

TEST_F(PhotoTest, NoPhotoTakenMeansNoFlashAndNoShutter) {
  GetScene().GetServices().platform.screen_size = Vec2(0.0f, 2340.0f);
  Game().TakePhoto();
  ASSERT_EQ(Photo().LastPhoto, "");
  EXPECT_FALSE(GetScene().FindByPath("Canvas/PhotoFlash")->ActiveInHierarchy());
  EXPECT_EQ(ShutterSounds(Game()), 0);
}

TEST_F(PhotoTest, TwoPhotosInOneSecondKeepBoth) {
  Game().TakePhoto();
  const std::string first = Photo().LastPhoto;
  // No wait in between, so both photos fall in the same second and would have the same name.
  Game().TakePhoto();
  EXPECT_NE(Photo().LastPhoto, first);
  EXPECT_NE(Photo().LastPhoto.find("_2.png"), std::string::npos) << Photo().LastPhoto;
  EXPECT_TRUE(std::filesystem::exists(first));
}

TEST_F(PhotoTest, XdgPicturesDirIsUsedWhenAbsolute) {
  // Set after the launch and still honoured: PhotosFolder reads the environment when it is called.
  setenv("XDG_PICTURES_DIR", (data_dir_ / "Pictures").c_str(), 1);
  EXPECT_EQ(Photo().PhotosFolder(), data_dir_ / "Pictures" / "Lagoon");
  setenv("XDG_PICTURES_DIR", "Pictures", 1);  // relative: not a place to write to
  // The app's own folder gets no "Lagoon" below it, unlike a pictures folder shared with other
  // programs.
  EXPECT_EQ(Photo().PhotosFolder(), data_dir_ / "files" / "photos");
}

TEST_F(PhotoTest, AScreenWithoutPixelsTakesNoPhoto) {
  // Zero, negative, not a number, and too large for an int. NaN makes every ordered comparison
  // false, so a check for "zero or less" alone would let it through.
  for (const Vec2 screen : {Vec2(0.0f, 2340.0f), Vec2(1080.0f, -5.0f), Vec2(std::nanf(""), 100.0f), Vec2(1e30f, 1e30f)}) {
    GetScene().GetServices().platform.screen_size = screen;
    Game().TakePhoto();
    EXPECT_EQ(Photo().LastPhoto, "");
    // Still 0 after each case, so the size is refused before the renderer is asked for a target.
    EXPECT_EQ(renderer_.target_width, 0);
  }
  EXPECT_TRUE(LogHas(Game(), "photo: not taken: the screen is 0 x 2340 pixels"));
}

TEST_F(PhotoTest, AnUnwritableFolderIsNamedAndNothingIsShared) {
  // A regular file in the way stops the folder from being made whoever runs the tests; permission
  // bits would not stop root.
  std::ofstream(data_dir_ / "blocker") << "a file where the folder should be";
  setenv("XDG_PICTURES_DIR", (data_dir_ / "blocker").c_str(), 1);
  Game().TakePhoto();
  EXPECT_EQ(Photo().LastPhoto, "");
  EXPECT_TRUE(LogHas(Game(), "photo: not saved: " + (data_dir_ / "blocker" / "Lagoon").string()));
  // Longer than the two seconds after which a saved photo would be shared.
  Game().Wait(2.5);
  EXPECT_TRUE(device_->shared.empty());
  EXPECT_FALSE(GetScene().FindByPath("Canvas/PhotoThumbnail")->ActiveSelf());
}

TEST_F(PhotoTest, UserDirsDirsNamesThePicturesFolderWhenNothingIsExported) {
  std::filesystem::create_directories(data_dir_ / "config");
  // Replaces the file and asks again at once. The temporary stream closes before PhotosFolder
  // runs, so the new text is on disk by then.
  const auto with_file = [&](const std::string& text) {
    std::ofstream(data_dir_ / "config" / "user-dirs.dirs") << text;
    return Photo().PhotosFolder();
  };
  EXPECT_EQ(with_file("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"),
            data_dir_ / "Bilder" / "Lagoon");
  // The home folder itself means "not set".
  EXPECT_EQ(with_file("XDG_PICTURES_DIR=\"$HOME/\"\n"), data_dir_ / "files" / "photos");
  // An exported absolute folder still wins; a relative one does not.
  with_file("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  setenv("XDG_PICTURES_DIR", (data_dir_ / "Exported").c_str(), 1);
  EXPECT_EQ(Photo().PhotosFolder(), data_dir_ / "Exported" / "Lagoon");
  setenv("XDG_PICTURES_DIR", "Exported", 1);
  // A relative export falls back to user-dirs.dirs first, and to files/photos only when that names
  // no folder either.
  EXPECT_EQ(Photo().PhotosFolder(), data_dir_ / "Bilder" / "Lagoon");

  // The export is still relative here, and nothing has created "Bilder" or "Lagoon": taking the
  // photo makes both.
  Game().TakePhoto();
  EXPECT_EQ(Photo().LastPhoto, (data_dir_ / "Bilder" / "Lagoon" / kFirstName).string());
  EXPECT_EQ(ReadText(Photo().LastPhoto), "1080x2340 200");
}

TEST_F(PhotoTest, ADanglingLinkWithThePhotosNameIsNotFollowed) {
  const std::filesystem::path folder = data_dir_ / "files" / "photos";
  std::filesystem::create_directories(folder);
  // The link's target does not exist, so std::filesystem::exists on the link says false. Code that
  // trusted it would take the name as free and create elsewhere.png through the link.
  std::filesystem::create_symlink(data_dir_ / "elsewhere.png", folder / kFirstName);
  Game().TakePhoto();
  // symlink_status, so that anything under this name counts, even another link.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(data_dir_ / "elsewhere.png")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / kFirstName));
  const std::filesystem::path photo = folder / "Lagoon_2026-03-14_09-30-00_2.png";
  EXPECT_EQ(Photo().LastPhoto, photo.string());
  EXPECT_TRUE(IsRegularFile(photo));
  EXPECT_EQ(ReadText(photo), "1080x2340 200");
  EXPECT_TRUE(LogHas(Game(), "photo: saved " + photo.string()));
}

TEST_F(PhotoTest, ALinkWithTheThumbnailsNameLeavesTheFileItPointsToAlone) {
  const std::filesystem::path thumbnails = data_dir_ / "cache" / "thumbnails";
  std::filesystem::create_directories(thumbnails);
  std::ofstream(data_dir_ / "precious.txt") << "keep me";
  // This link leads to a real file, which an ordinary write through it would empty and replace.
  std::filesystem::create_symlink(data_dir_ / "precious.txt", thumbnails / kFirstName);
  Game().TakePhoto();
  EXPECT_EQ(ReadText(data_dir_ / "precious.txt"), "keep me");
  EXPECT_TRUE(std::filesystem::is_symlink(thumbnails / kFirstName));
  const std::string small = GetScene().FindByPath("Canvas/PhotoThumbnail/Picture")->GetComponent<Image>()->sprite;
  // The number is chosen separately in each folder: the photos folder was empty, so the photo
  // keeps the plain name while its thumbnail takes "_2".
  EXPECT_EQ(small, (thumbnails / "Lagoon_2026-03-14_09-30-00_2.png").string());
  EXPECT_TRUE(IsRegularFile(small));
  EXPECT_EQ(ReadText(small), "360x780 22");
}

TEST_F(PhotoTest, APhotosFolderThatIsALinkIsRefused) {
  std::filesystem::create_directories(data_dir_ / "files");
  std::filesystem::create_directories(data_dir_ / "elsewhere");
  // The link leads to a folder that can be written, so a photo would succeed there if the link
  // were followed.
  std::filesystem::create_directory_symlink(data_dir_ / "elsewhere", data_dir_ / "files" / "photos");
  Game().TakePhoto();
  EXPECT_EQ(Photo().LastPhoto, "");
  // Entries lists hidden names too, so a temporary file left behind the link would also be seen.
  EXPECT_TRUE(Entries(data_dir_ / "elsewhere").empty());
  EXPECT_TRUE(LogHas(Game(), "photo: not saved: " + (data_dir_ / "files" / "photos").string() +
                                 ": it is a symbolic link, not a folder"));
  Game().Wait(2.5);
  EXPECT_TRUE(device_->shared.empty());
}

TEST_F(PhotoTest, AThumbnailsFolderThatIsALinkIsRefusedAndThePhotoStillSaved) {
  std::filesystem::create_directories(data_dir_ / "cache");
  std::filesystem::create_directories(data_dir_ / "elsewhere");
  std::filesystem::create_directory_symlink(data_dir_ / "elsewhere", data_dir_ / "cache" / "thumbnails");
  Game().TakePhoto();
  EXPECT_TRUE(Entries(data_dir_ / "elsewhere").empty());
  EXPECT_TRUE(LogHas(Game(), "photo: no thumbnail: " + (data_dir_ / "cache" / "thumbnails").string() +
                                 ": it is a symbolic link, not a folder"));
  // The thumbnail is an extra: its failure is logged, and the photo is complete all the same.
  EXPECT_EQ(ReadText(Photo().LastPhoto), "1080x2340 200");
}

// A disk that fills part-way through the photo, played by a file size limit in a child
// process: no half-written photo may stay behind, not even under a hidden name.
TEST_F(PhotoTest, AWriteThatFailsPartWayLeavesNoFileBehind) {
  // A file size limit holds for the whole process, so a child takes it on and the test program can
  // go on writing. The child starts with a copy of the launched game.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
    // A soft limit of 4 bytes: the encoded text "1080x2340 200" has 13, so the write breaks off
    // after it has begun.
    const rlimit limit{4, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    Game().TakePhoto();
    // _exit ends the child without TearDown or destructors, which would otherwise delete the
    // folder the parent is about to inspect.
    if (!Photo().LastPhoto.empty()) _exit(1);
    _exit(LogHas(Game(), "photo: not saved: " + (data_dir_ / "files" / "photos" / kFirstName).string()) ? 0 : 2);
  }
  int status = 0;
  // The folder is looked at only after the child has ended, when it can no longer be writing.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a photo was reported saved, 2: no log line names it";
  // Passes whether the folder is empty or was never made; a partial file under any name would be
  // listed.
  EXPECT_EQ(Entries(data_dir_ / "files" / "photos"), std::vector<std::string>{});
}

}  // namespace
}  // namespace lagoon::testing
