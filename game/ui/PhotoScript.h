// PhotoScript: photo mode. The camera button (or the P key) renders the scene without its UI
// into an offscreen target at the screen's size and writes it as a PNG named by the date and
// time into the pictures folder; a white flash and a shutter sound (unless sound is off) mark
// the shot, a thumbnail confirms it for two seconds, then the file is offered to other apps.
// Where nothing draws (headless), nothing is written and the log says so.
#pragma once

#include <filesystem>
#include <string>

#include "engine/base/result.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

class AudioSource;
class ComponentRegistry;
class Image;
class ManagerScript;
struct Texture;

class PhotoScript : public Component {
  LAGOON_COMPONENT(PhotoScript)

 public:
  static constexpr double kThumbnailSeconds = 2.0;
  static constexpr int kThumbnailWidth = 360;  // pixels; the height follows the screen's shape
  static constexpr float kFlashAlpha = 0.9f;   // the flash's start, fading to nothing
  static constexpr float kFlashSeconds = 0.4f;

  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);

  void TakePhoto();

  // Lagoon/ in the user's pictures folder ($XDG_PICTURES_DIR when exported and absolute, else
  // the one user-dirs.dirs names), else the data folder's photos/.
  std::filesystem::path PhotosFolder();

  Handle<GameObject> Thumbnail;     // the confirmation panel, hidden until a photo is taken
  Handle<Image> ThumbnailImage;     // shows the photo in small
  Handle<Image> Flash;              // white over the whole screen, hidden but for the flash
  Handle<ManagerScript> ms;         // its sound setting
  Handle<AudioSource> audiosource;
  std::string se_shutter;
  std::string LastPhoto;            // the last file written, "" before the first

 private:
  void Shutter();  // the flash and the sound of a photo just taken
  void ShowThumbnail(const Texture& picture, const std::filesystem::path& photo);
  void Share(const std::string& photo);

  Tween flash_;  // the fading flash; a photo taken during it starts it again
};

}  // namespace lagoon
