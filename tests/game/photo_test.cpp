// Photo mode on a renderer that draws: the picture is taken at the screen's size without
// the UI, written under the pictures folder by date and time, confirmed by a thumbnail for
// two seconds and then handed to the device; where nothing can be written the log says why.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/render/renderer.h"
#include "game/ui/PhotoScript.h"
#include "engine/ui/image.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

// Draws a known picture into whichever target is active, remembering what it was asked.
class PaintingRenderer final : public Renderer {
 public:
  // The tests check target creation, not window resizing, so a resize leaves no trace here.
  void Resize(int, int) override {}
  // Counts whole-frame draws, the kind that would include the UI; a photo must leave this at 0.
  void Render(Scene&) override { ++full_frames; }
  int DrawCalls() const override { return 0; }
  bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
  Result<RenderTargetId> CreateRenderTarget(int width, int height) override {
    target_width = width;
    target_height = height;
    // A fixed id, so a test can tell the offscreen target from the window and see that the same
    // one is destroyed afterwards.
    return RenderTargetId{7};
  }
  void DestroyRenderTarget(RenderTargetId id) override { destroyed = id; }
  void SetActiveTarget(RenderTargetId id) override { active = id; }
  RenderTargetId ActiveTarget() const override { return active; }
  // Stores the target that was active at the time of the draw, which proves the photo code
  // switched targets before drawing rather than after.
  void RenderSceneOnly(Scene&) override { scene_only_into = active; }
  Result<Texture> ReadActiveTarget(PixelFormat format) override {
    Texture picture = Texture::Blank(target_width, target_height, format);
    // One red value in an otherwise blank picture is enough to follow the pixels through encoding
    // and through the thumbnail's averaging.
    picture.pixels[0] = 200;  // the top-left pixel's red
    return picture;
  }

  // The size stays 0 x 0 until a target is created, so a test can read 0 as "no picture was
  // attempted".
  int target_width = 0, target_height = 0, full_frames = 0;
  RenderTargetId active = RenderTargetId::Window;
  RenderTargetId scene_only_into = RenderTargetId::Window;
  RenderTargetId destroyed = RenderTargetId::Window;
};

// "Encodes" as the size and the first pixel, so the file shows what was written.
class TextCodec final : public ImageCodec {
 public:
  Result<Texture> Decode(std::span<const uint8_t>) override { return Fail("no decoder"); }
  // A 1080 x 2340 picture whose first byte is 200 becomes the text "1080x2340 200". The
  // conditional promotes the byte to int, so it is written as a number and not as a character; a
  // picture without pixels gives -1.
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
  // Both folders lie below the given root, so what the game writes stays in the test's own data
  // folder.
  explicit RecordingDevice(std::filesystem::path root) : root_(std::move(root)) {}
  Result<std::string> FilesDir() override { return (root_ / "files").string(); }
  Result<std::string> CacheDir() override { return (root_ / "cache").string(); }
  Status ShareFile(const std::string& path, std::string_view mime_type) override {
    // Path and type are joined by a space into one entry, so a test can compare a whole share at
    // once.
    shared.push_back(path + " " + std::string(mime_type));
    return {};
  }
  std::vector<std::string> shared;

 private:
  std::filesystem::path root_;
};

// A file that cannot be opened reads as an empty string, so a missing photo shows up as a failed
// comparison.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Matches any part of a log entry, so callers can leave out whatever surrounds the message.
bool LogHas(Session& session, const std::string& line) {
  const nlohmann::ordered_json dump = session.Dump();
  for (const auto& entry : dump["log"]) {
    if (entry.get<std::string>().find(line) != std::string::npos) return true;
  }
  return false;
}

class PhotoTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The value is copied before unsetenv, which may invalidate the pointer getenv returned. With
    // the variable gone, photos go to the device's files folder unless a test sets it again.
    if (const char* old = std::getenv("XDG_PICTURES_DIR")) saved_pictures_ = old;
    unsetenv("XDG_PICTURES_DIR");
    LaunchAndStart();
    device_ = std::make_unique<RecordingDevice>(data_dir_);
    // The scene exists only after the launch, so the fakes are put in place here. The services
    // hold plain pointers to members of this fixture.
    Services& services = GetScene().GetServices();
    services.renderer = &renderer_;
    services.images = &codec_;
    services.device = device_.get();
    services.platform.screen_size = Vec2(1080.0f, 2340.0f);
  }
  void TearDown() override {
    // The session goes first: it is an inherited member and would otherwise outlive the renderer,
    // codec and device its services point to.
    session_.reset();
    if (saved_pictures_) setenv("XDG_PICTURES_DIR", saved_pictures_->c_str(), 1);
    GameTest::TearDown();
  }

  PhotoScript& Photo() { return *GetScene().FindComponent<PhotoScript>(); }

  PaintingRenderer renderer_;
  TextCodec codec_;
  std::unique_ptr<RecordingDevice> device_;
  std::optional<std::string> saved_pictures_;
};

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
  // The files folder comes from RecordingDevice, since no pictures folder is set in the
  // environment.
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
  // The thumbnail keeps the photo's file name but lives in the cache folder, apart from the full
  // picture.
  EXPECT_EQ(small, (data_dir_ / "cache" / "thumbnails" / std::filesystem::path(Photo().LastPhoto).filename()).string());
  EXPECT_EQ(ReadText(small), "216x468 8");  // each pixel the mean of a 5 x 5 block: 200 / 25
  // The two waits bracket the two seconds: at 1.9 s the thumbnail is still up and nothing is
  // shared, at 2.1 s both have changed.
  Game().Wait(1.9);
  EXPECT_TRUE(thumbnail->ActiveSelf());
  EXPECT_TRUE(device_->shared.empty());
  Game().Wait(0.2);
  EXPECT_FALSE(thumbnail->ActiveSelf());
  EXPECT_EQ(device_->shared, std::vector<std::string>{Photo().LastPhoto + " image/png"});
}

TEST_F(PhotoTest, TwoPhotosInOneSecondKeepBoth) {
  Game().TakePhoto();
  const std::string first = Photo().LastPhoto;
  // No time passes between the two calls, so both photos get the same date and time and the second
  // needs a suffix to leave the first file in place.
  Game().TakePhoto();
  EXPECT_NE(Photo().LastPhoto, first);
  EXPECT_NE(Photo().LastPhoto.find("_2.png"), std::string::npos) << Photo().LastPhoto;
  EXPECT_TRUE(std::filesystem::exists(first));
}

TEST_F(PhotoTest, XdgPicturesDirIsUsedWhenAbsolute) {
  setenv("XDG_PICTURES_DIR", (data_dir_ / "Pictures").c_str(), 1);
  // The folder is worked out on each call, so a change of the variable counts without a new
  // launch. An absolute value gets a "Lagoon" folder of its own below it.
  EXPECT_EQ(Photo().PhotosFolder(), data_dir_ / "Pictures" / "Lagoon");
  setenv("XDG_PICTURES_DIR", "Pictures", 1);  // relative: not a place to write to
  EXPECT_EQ(Photo().PhotosFolder(), data_dir_ / "files" / "photos");
}

TEST_F(PhotoTest, AScreenWithoutPixelsTakesNoPhoto) {
  // A zero width, a negative height, a value that is not a number and one far beyond the range of
  // int: each must be refused before a render target is created.
  for (const Vec2 screen : {Vec2(0.0f, 2340.0f), Vec2(1080.0f, -5.0f), Vec2(std::nanf(""), 100.0f), Vec2(1e30f, 1e30f)}) {
    GetScene().GetServices().platform.screen_size = screen;
    Game().TakePhoto();
    EXPECT_EQ(Photo().LastPhoto, "");
    EXPECT_EQ(renderer_.target_width, 0);
  }
  EXPECT_TRUE(LogHas(Game(), "photo: not taken: the screen is 0 x 2340 pixels"));
}

TEST_F(PhotoTest, AnUnwritableFolderIsNamedAndNothingIsShared) {
  // The temporary stream closes at the end of this statement, so a regular file is in place and no
  // "Lagoon" folder can be created below it.
  std::ofstream(data_dir_ / "blocker") << "a file where the folder should be";
  setenv("XDG_PICTURES_DIR", (data_dir_ / "blocker").c_str(), 1);
  Game().TakePhoto();
  EXPECT_EQ(Photo().LastPhoto, "");
  EXPECT_TRUE(LogHas(Game(), "photo: not saved: " + (data_dir_ / "blocker" / "Lagoon").string()));
  // Longer than the thumbnail's two seconds, so a share that was merely delayed would have
  // happened by now.
  Game().Wait(2.5);
  EXPECT_TRUE(device_->shared.empty());
  EXPECT_FALSE(GetScene().FindByPath("Canvas/PhotoThumbnail")->ActiveSelf());
}

}  // namespace
}  // namespace lagoon::testing
