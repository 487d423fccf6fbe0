// PhotoScript: photo mode. The camera button (or the P key) renders the scene without its UI
// into an offscreen target at the screen's size and writes it as a PNG named by the date and
// time into the pictures folder; a thumbnail confirms it for two seconds, then the file is
// offered to other apps. Where nothing draws (headless), nothing is written and the log says so.
#pragma once

#include <filesystem>
#include <string>

#include "engine/base/result.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class Image;
struct Texture;

class PhotoScript : public Component {
  LAGOON_COMPONENT(PhotoScript)

 public:
  static constexpr double kThumbnailSeconds = 2.0;
  static constexpr int kThumbnailWidth = 216;  // pixels; the height follows the screen's shape

  void DescribeFields(FieldVisitor& fields) override;

  void TakePhoto();

  // Lagoon/ in the user's pictures folder ($XDG_PICTURES_DIR when exported and absolute, else
  // the one user-dirs.dirs names), else the data folder's photos/.
  std::filesystem::path PhotosFolder();

  Handle<GameObject> Thumbnail;     // the confirmation panel, hidden until a photo is taken
  Handle<Image> ThumbnailImage;     // shows the photo in small
  std::string LastPhoto;            // the last file written, "" before the first

 private:
  void ShowThumbnail(const Texture& picture, const std::filesystem::path& photo);
  void Share(const std::string& photo);
};

}  // namespace lagoon
