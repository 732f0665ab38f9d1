#pragma once

#include "devtools/screencheck/ScreenFinding.h"

#include <filesystem>
#include <span>

namespace engine
{
class Texture;
}

namespace pelluvia
{

// A screenshot of a checked frame with each finding's box outlined (3 px, magenta, just
// outside the box), saved as PNG. False when the file could not be written.
class FindingShot final
{
public:
    FindingShot() = delete;

    static bool Save(const engine::Texture& frame, std::span<const ScreenFinding> findings,
                     const std::filesystem::path& file);
};

} // namespace pelluvia
