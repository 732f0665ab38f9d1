#pragma once

#include "engine/core/Component.h"

#include <string>

namespace pelluvia
{

// The placeholder record of the match-stickers screen: the item that belongs here (by its
// second-part text), the sticker last placed here, the sticker sitting here now (its index in
// the screen's list, -1 free) and this placeholder's own index.
class StickerPhScript final : public engine::Component
{
public:
    struct StickerSpt
    {
        int stickerId = 0;
        std::u16string stickerName;
    };

    int stickerId = 0;
    std::u16string stickerName;
    StickerSpt stickerSticked;
    int itemId = -1;
    int id = -1;
};

} // namespace pelluvia
