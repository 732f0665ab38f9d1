#include "devtools/screencheck/FindingShot.h"

#include "engine/io/FileSystem.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

bool FindingShot::Save(const engine::Texture& frame, std::span<const ScreenFinding> findings,
                       const std::filesystem::path& file)
{
    const std::shared_ptr<engine::Texture> shot = frame.Clone();
    if (!shot) return false;
    const int width = shot->Width(), height = shot->Height();
    const engine::Color32 mark{255, 0, 255, 255};
    constexpr int thickness = 3;
    for (const ScreenFinding& finding : findings)
    {
        const engine::Rect& box = finding.box;
        if (box.width <= 0.0f || box.height <= 0.0f) continue;
        const int x0 = static_cast<int>(std::floor(box.x)) - thickness;
        const int y0 = static_cast<int>(std::floor(box.y)) - thickness;
        const int x1 = static_cast<int>(std::ceil(box.XMax())) + thickness;
        const int y1 = static_cast<int>(std::ceil(box.YMax())) + thickness;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            {
                const bool edge =
                    x < x0 + thickness || x >= x1 - thickness || y < y0 + thickness || y >= y1 - thickness;
                if (edge) shot->SetPixel32(x, y, mark);
            }
    }
    return engine::FileSystem::CreateFolders(file.parent_path()) && engine::ImageCodec::SavePng(*shot, file);
}

} // namespace pelluvia
