// PhotoScript: taking the photo, its file name, the shutter, the thumbnail and the hand-over.
#include "game/ui/PhotoScript.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio.h"
#include "engine/base/new_file.h"
#include "engine/platform/device_bridge.h"
#include "engine/platform/user_dirs.h"
#include "engine/render/image_files.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/scheduler.h"
#include "engine/ui/image.h"
#include "game/core/ManagerScript.h"
#include "game/util/Device.h"

namespace lagoon {

namespace {

// Larger than any screen, and small enough that the picture's bytes stay countable.
constexpr float kLargestSide = 16384.0f;
// Photos are the user's to show; the thumbnail is only ours.
constexpr mode_t kPhotoMode = 0644;
constexpr mode_t kThumbnailMode = 0600;

// "Lagoon_2026-03-14_09-30-00": the wall clock's text with characters every file system takes.
std::string PhotoStem(const LocalDateTime& now) {
  // Spaces and colons are the characters replaced: "2026-03-14 09:30:00" becomes
  // "2026-03-14_09-30-00".
  std::string text = now.ToText();
  std::replace(text.begin(), text.end(), ' ', '_');
  std::replace(text.begin(), text.end(), ':', '-');
  return "Lagoon_" + text;
}

// A smaller copy, each pixel the average of the block it stands for.
Texture Shrunk(const Texture& picture, int width) {
  // Rounded up, so the copy is never wider than `width`. A picture 1000 wide with a limit of 360
  // gives (1000 + 359) / 360 = 3, hence 333 columns; one already narrow enough gets step 1 and
  // keeps its size.
  const int step = std::max(1, (picture.width + width - 1) / width);
  // Rounding down leaves out the columns that fill no whole block: 333 blocks of 3 cover 999 of
  // 1000 columns, and the last one is not read.
  const int out_width = std::max(1, picture.width / step);
  const int out_height = std::max(1, picture.height / step);
  Texture small = Texture::Blank(out_width, out_height, picture.format);
  const int channels = picture.Channels();
  for (int y = 0; y < out_height; ++y) {
    for (int x = 0; x < out_width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // An int is wide enough: the widest photo, 16384 pixels, gives a step of 46 at a width of
        // 360, and 46 * 46 * 255 is 539,580.
        int sum = 0;
        for (int dy = 0; dy < step; ++dy) {
          for (int dx = 0; dx < step; ++dx) {
            // Rows lie one after another without padding and a pixel's channels sit side by side,
            // so the index is (row * width + column) * channels + channel.
            const size_t at = (static_cast<size_t>(y * step + dy) * static_cast<size_t>(picture.width) +
                               static_cast<size_t>(x * step + dx)) * static_cast<size_t>(channels) +
                              static_cast<size_t>(c);
            sum += picture.pixels[at];
          }
        }
        // The division drops the fraction, so an average of 127.75 is stored as 127.
        small.pixels[(static_cast<size_t>(y) * static_cast<size_t>(out_width) + static_cast<size_t>(x)) *
                         static_cast<size_t>(channels) + static_cast<size_t>(c)] =
            static_cast<uint8_t>(sum / (step * step));
      }
    }
  }
  return small;
}

// The small copy in `folder`, named after the photo. A file left there from an earlier photo
// of that name keeps its place; this one takes the next free name.
Result<std::filesystem::path> WriteThumbnail(ImageCodec& codec, const Texture& small,
                                             const std::filesystem::path& folder, const std::filesystem::path& photo) {
  if (Status made = MakeRealFolder(folder); !made) return Fail(made.Error());
  Result<std::vector<uint8_t>> bytes = codec.EncodePng(small);
  // The intended path goes in front of the codec's message, so the log line tells which thumbnail
  // failed.
  if (!bytes) return Fail((folder / photo.filename()).string() + ": " + bytes.Error());
  return WriteNewNumberedFile(folder, photo.stem().string(), ".png", *bytes, kThumbnailMode);
}

}  // namespace

void PhotoScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "Thumbnail", Thumbnail);
  ReferenceField(fields, "ThumbnailImage", ThumbnailImage);
  ReferenceField(fields, "Flash", Flash);
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "audiosource", audiosource);
  fields.String("se_shutter", se_shutter, FieldKind::Setting);
  fields.String("LastPhoto", LastPhoto, FieldKind::State);
}

void PhotoScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<PhotoScript>().Operation("TakePhoto", &PhotoScript::TakePhoto);
}

// Tries the user's pictures folder first, then the device's files folder. An error from FilesDir
// is not reported; it just moves on to the last choice. The folder is only named here, and
// TakePhoto creates it.
std::filesystem::path PhotoScript::PhotosFolder() {
  if (const std::filesystem::path pictures = UserDir("PICTURES"); !pictures.empty()) return pictures / "Lagoon";
  DeviceBridge* device = GetScene().GetServices().device;
  if (device != nullptr) {
    if (Result<std::string> files = device->FilesDir(); files) return std::filesystem::path(*files) / "photos";
  }
  return std::filesystem::path("photos");
}

// Works in a fixed order: draw offscreen, read back, encode, write, and only then flash, thumbnail
// and sharing. Each failure before the file exists is logged and returns, so LastPhoto keeps the
// previous photo and nothing on screen confirms a picture that was not saved.
void PhotoScript::TakePhoto() {
  Scene& scene = GetScene();
  Services& services = scene.GetServices();
  Log& log = scene.GetLog();
  // The check on `images` also serves ShowThumbnail, which uses the codec without testing it
  // again.
  if (services.renderer == nullptr || services.images == nullptr) {
    log.Write("photo: not taken: nothing draws the scene here");
    return;
  }
  Renderer& renderer = *services.renderer;
  const Vec2 screen = services.platform.screen_size;
  // Written this way round so that a NaN fails too.
  if (!(screen.x >= 1.0f && screen.y >= 1.0f && screen.x <= kLargestSide && screen.y <= kLargestSide)) {
    char size[64];
    std::snprintf(size, sizeof size, "%g x %g", static_cast<double>(screen.x), static_cast<double>(screen.y));
    log.Write(std::string("photo: not taken: the screen is ") + size + " pixels");
    return;
  }
  // The range check above makes these conversions well defined and at least 1; a fraction is cut
  // off, so 1080.5 becomes 1080.
  const int width = static_cast<int>(screen.x);
  const int height = static_cast<int>(screen.y);
  Result<RenderTargetId> target = renderer.CreateRenderTarget(width, height);
  if (!target) {
    log.Write("photo: not taken: " + target.Error());
    return;
  }
  // The active target is remembered because the rest of the frame still draws to it.
  const RenderTargetId previous = renderer.ActiveTarget();
  renderer.SetActiveTarget(*target);
  renderer.RenderSceneOnly(scene);  // the UI stays out of the picture
  // Must be read while the offscreen target is still active. The result is tested only after the
  // old target is back and the offscreen one destroyed, so a failed read leaves neither behind.
  Result<Texture> picture = renderer.ReadActiveTarget(PixelFormat::Rgb24);
  renderer.SetActiveTarget(previous);
  renderer.DestroyRenderTarget(*target);
  if (!picture) {
    log.Write("photo: nothing written: " + picture.Error());
    return;
  }

  const std::filesystem::path folder = PhotosFolder();
  if (Status made = MakeRealFolder(folder); !made) {
    log.Write("photo: not saved: " + made.Error());
    return;
  }
  const std::string stem = PhotoStem(scene.Wall().Now());
  Result<std::vector<uint8_t>> bytes = services.images->EncodePng(*picture);
  if (!bytes) {
    log.Write("photo: not saved: " + (folder / (stem + ".png")).string() + ": " + bytes.Error());
    return;
  }
  // Two photos in one second keep both; nothing already there is ever written over.
  Result<std::filesystem::path> written = WriteNewNumberedFile(folder, stem, ".png", *bytes, kPhotoMode);
  if (!written) {
    log.Write("photo: not saved: " + written.Error());
    return;
  }
  // Taken from the writer's answer and not rebuilt from `stem`, since a number may have been added
  // to the name. LastPhoto, the thumbnail and sharing all follow the name really used.
  const std::filesystem::path photo = *written;
  LastPhoto = photo.string();
  log.Write("photo: saved " + LastPhoto);
  Shutter();
  ShowThumbnail(*picture, photo);
  // The timer keeps its own copy of the path: another photo within the two seconds changes
  // LastPhoto, and each timer must still offer the photo it was started for.
  std::string shared = LastPhoto;
  // Sharing waits until the thumbnail has had its time and is hidden. The callback uses this
  // component, so the timer is tied to it with AddTo.
  scene.Timers().Timer(kThumbnailSeconds, [this, shared = std::move(shared)] {
    if (Thumbnail) Thumbnail->SetActive(false);
    Share(shared);
  }).AddTo(*this);
}

void PhotoScript::Shutter() {
  // Without a manager the sound setting is unknown, and the shutter stays silent; the flash below
  // does not depend on either.
  if (ms && ms->GetSoundMuteFlag() == 0 && audiosource) audiosource->PlayOneShot(se_shutter);
  Image* flash = Flash.Get();
  if (flash == nullptr) return;
  // A fade still running from the photo before would go on writing its alpha into the same image,
  // against the new one.
  flash_.Kill();
  flash->color.w = kFlashAlpha;
  flash->Owner().SetActive(true);
  // The callbacks hold the handle and not the raw pointer, and look the image up at each step, so
  // an image that has gone meanwhile is skipped.
  const Handle<Image> image = Flash;
  flash_ = GetScene()
               .Tweens()
               .Float(kFlashAlpha, 0.0f, kFlashSeconds,
                      [image](float alpha) {
                        if (Image* i = image.Get()) i->color.w = alpha;
                      })
               .SetEase(Ease::InQuad)  // bright for a moment, then quickly gone
               .SetLink(flash->Owner())
               .OnComplete([image] {
                 // The image covers the whole screen, so its object is switched off once it is
                 // transparent and not left active.
                 if (Image* i = image.Get()) i->Owner().SetActive(false);
               });
}

// Relies on TakePhoto having checked the image codec. Trouble with the small copy is only logged,
// because the photo itself is already saved.
void PhotoScript::ShowThumbnail(const Texture& picture, const std::filesystem::path& photo) {
  if (!Thumbnail) return;
  Services& services = GetScene().GetServices();
  // Without a device there is no cache folder to write to, so the small copy is skipped and the
  // panel still opens.
  if (ThumbnailImage && services.device != nullptr) {
    // The small copy goes to the cache; the image loads it by its absolute path.
    if (Result<std::string> cache = services.device->CacheDir(); cache) {
      const std::filesystem::path folder = std::filesystem::path(*cache) / "thumbnails";
      const Result<std::filesystem::path> small =
          WriteThumbnail(*services.images, Shrunk(picture, kThumbnailWidth), folder, photo);
      if (small) {
        // The path returned is used because the thumbnail, like the photo, may have been given a
        // numbered name.
        ThumbnailImage->sprite = small->string();
      } else {
        GetScene().GetLog().Write("photo: no thumbnail: " + small.Error());
      }
    }
  }
  // Reached whether or not a small copy was written: the panel confirms the saved photo.
  Thumbnail->SetActive(true);
}

// Without a device there is nobody to hand the file to, and it simply stays in its folder. A
// failed export is logged and leaves the file in place too.
void PhotoScript::Share(const std::string& photo) {
  DeviceBridge* device = GetScene().GetServices().device;
  if (device == nullptr) return;
  if (Status shared = Device::ExportFile(*device, photo, false); !shared) {
    GetScene().GetLog().Write("photo: cannot share " + photo + ": " + shared.Error());
  }
}

}  // namespace lagoon
