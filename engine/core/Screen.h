#pragma once

#include "engine/core/Math.h"

namespace engine
{

enum class ScreenOrientation
{
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
};

// Screen and device display facts. The back end writes them (window size, resize); tests
// set them directly. Sizes in pixels.
struct Screen
{
    int width = 1280;
    int height = 720;
    float dpi = 120.0f;
    // In pixels, origin lower-left; an empty rect means "the whole screen".
    Rect safeArea;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    bool neverSleep = false;
    bool fullScreen = false;

    Rect SafeArea() const
    {
        if (safeArea.width <= 0.0f || safeArea.height <= 0.0f)
            return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        return safeArea;
    }
    float Aspect() const
    {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

} // namespace engine
