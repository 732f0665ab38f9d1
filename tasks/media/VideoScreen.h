#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace pelluvia
{

// The video player screen. Only the existence test the safe-area set-up reads is here; the
// player comes with the media-task work.
class VideoScreen final
{
public:
    VideoScreen() = delete;

    // True while a video screen exists.
    static bool IsInstance() { return instance.IsAlive(); }
    // Set by the video screen when it builds its object.
    static inline engine::Handle<engine::Object> instance;
};

} // namespace pelluvia
