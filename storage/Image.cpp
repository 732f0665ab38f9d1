/*
 * Builds a letter's picture, blank or from its JSON element, with a pointer back to the letter.
 */
#include "storage/Image.h"

#include "storage/Alphabet.h"
#include "storage/Letter.h"

namespace pelluvia::alphabets
{

Image::Image(Letter& owner) : letter(&owner)
{
}

Image::Image(Letter& owner, const engine::Json& element) : letter(&owner)
{
    id = static_cast<int>(engine::JsonUtil::GetDouble(element, "id"));
    const engine::Json* image = engine::JsonUtil::GetObject(element, "image");
    // Without an "image" object the path is just the pictures folder.
    imagePath =
        owner.alphabet->imagesPath + (image ? engine::JsonUtil::GetString(*image, "raster") : std::string());
}

} // namespace pelluvia::alphabets
