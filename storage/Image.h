#pragma once

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia::alphabets
{

class Letter;

// One picture of an alphabet letter (not a display image): its id and the server-relative
// path of its file, which is also its path in the local store. Owned by its letter.
class Image final
{
public:
    explicit Image(Letter& owner);
    // Reads "id" (truncated toward zero) and "image"."raster" (appended to the alphabet's
    // pictures folder).
    Image(Letter& owner, const engine::Json& element);

    Letter* letter;
    int id = 0;
    std::string imagePath;
};

} // namespace pelluvia::alphabets
