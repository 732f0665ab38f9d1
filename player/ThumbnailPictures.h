#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class Texture;
}

namespace pelluvia
{

// The app's own card pictures of one thumbnail row, each decoded once and handed to every card
// of the row that shows it: a lesson of hundreds of tasks shows a handful of task kinds, so its
// cards hold a handful of pictures (and the device a handful of copies) instead of one each.
// The row's builder owns it while it builds the row; the cards' materials share what it handed
// out, so a picture goes with the last card of the row showing it. A resource the app lacks is
// remembered as null. Main thread only.
class ThumbnailPictures final
{
public:
    // The picture at the thumbnail resource path (Storage::GetThumbnailResourcePath), decoded
    // on the first ask (TaskThumbnailControllerBase::LoadBuiltInPicture); null when the app has
    // none.
    std::shared_ptr<engine::Texture> Get(std::string_view thumbnailResourcePath);

private:
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> pictures;
};

} // namespace pelluvia
