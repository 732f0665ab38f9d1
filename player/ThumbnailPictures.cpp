/*
 * Fills a map from resource path to picture on a miss, so one instance asks the loader at most
 * once per path.
 */
#include "player/ThumbnailPictures.h"

#include "player/TaskThumbnailControllerBase.h"

#include "engine/render/Texture.h"

namespace pelluvia
{

std::shared_ptr<engine::Texture> ThumbnailPictures::Get(std::string_view thumbnailResourcePath)
{
    // The map's std::less<> lets find take the view without building a string.
    if (const auto found = pictures.find(thumbnailResourcePath); found != pictures.end())
        return found->second;
    auto picture = TaskThumbnailControllerBase::LoadBuiltInPicture(thumbnailResourcePath);
    pictures.emplace(std::string(thumbnailResourcePath), picture);
    return picture;
}

} // namespace pelluvia
