#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class RenderTexture;
}

namespace pelluvia
{

// Captures part of the rendered screen to an image file, and writes a render target to a PNG
// file. Triggered by engine data; nothing in the app calls it. Without a renderer (headless)
// nothing is captured.
class PostRender final : public engine::Component
{
public:
    // The file the screenshot goes to, under the app's persistent data folder.
    static constexpr std::string_view screenshotFile = "/SavedRT.jpg";
    static constexpr int screenshotSide = 200;

    // Waits 0.5 s and the end of the frame, saves the 200 x 200 pixels at the lower-left corner
    // as JPEG, reads the file back and shows it on the object "Plane1".
    engine::Routine TakeScreenShot();
    // Writes every pixel of renderTexture as PNG to the path `name`.
    void SaveToFilePng(const engine::RenderTexture& renderTexture, std::string_view name);
    // The whole file, or none when it does not exist or cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
};

} // namespace pelluvia
