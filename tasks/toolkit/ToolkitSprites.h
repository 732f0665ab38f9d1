#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string_view>

namespace engine
{
class Object;
class SlicedSprite;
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
    // Adds to `object` a sliced sprite of that collection sprite (sliced by its own border),
    // `size` scene units, tinted `color`, centred on the object; a missing sprite leaves the
    // sliced sprite without picture. The object owns the sprite.
    static engine::SlicedSprite& AddFace(engine::Object& object, std::string_view collection,
                                         std::string_view spriteName, engine::Vec2 size,
                                         const engine::Color& color);
};

} // namespace pelluvia
