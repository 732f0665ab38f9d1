#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace pelluvia
{

// Stand-in: holds the video screen's existence for later work; the safe-area set-up reads it.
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
