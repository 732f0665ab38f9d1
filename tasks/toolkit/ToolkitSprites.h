#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string_view>

namespace engine
{
class Sprite;
class World;
} // namespace engine

namespace pelluvia
{

// The collection sprites of the toolkit's sliced sprites, which size them in scene units.
class ToolkitSprites final
{
public:
    ToolkitSprites() = delete;

    // The sprite `spriteName` of resources/Collections/<collection> at one pixel per scene
    // unit with its pivot at the centre; nullptr when either is missing.
    static std::shared_ptr<engine::Sprite> UnitSprite(engine::World& world, std::string_view collection,
                                                      std::string_view spriteName);
    // The sprite's slicing border (left, bottom, right, top) as a fraction of its size, which
    // engine::SlicedSprite takes.
    static engine::Vec4 BorderFraction(const engine::Sprite& sprite);
};

} // namespace pelluvia
