#pragma once

#include "tasks/toolkit/StickerScript.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace pelluvia
{

// The placeholder partner of StickerScript: which sticker belongs here and which is stuck here.
class StickerPlaceholderScript final : public engine::Component
{
public:
    int stickerId = 0;
    std::string stickerName;
    engine::Handle<StickerScript> stickerSticked;
};

} // namespace pelluvia
