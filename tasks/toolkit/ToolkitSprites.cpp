/*
 * Turns a collection picture into a sliced sprite measured in scene units. AddFace gets its own
 * copy from UnitSprite, takes the slicing fractions from BorderFraction, and sets size and tint
 * even when no picture was found.
 */
#include "tasks/toolkit/ToolkitSprites.h"

#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"

namespace pelluvia
{

std::shared_ptr<engine::Sprite> ToolkitSprites::UnitSprite(engine::World& world, std::string_view collection,
                                                           std::string_view spriteName)
{
    const std::shared_ptr<engine::Sprite> found =
        WidgetParts::CollectionSprite(world, collection, spriteName, engine::Anchor::MiddleCenter);
    if (!found) return nullptr;
    // A new sprite over the same texture and rect leaves the found one unchanged; its border stays
    // in pixels.
    auto unit = std::make_shared<engine::Sprite>(found->GetTexture(), found->PixelRect(),
                                                 engine::Vec2(0.5f, 0.5f), 1.0f, found->Border());
    unit->name = found->name;
    return unit;
}

engine::Vec4 ToolkitSprites::BorderFraction(const engine::Sprite& sprite)
{
    const engine::Rect rect = sprite.PixelRect();
    const engine::Vec4 border = sprite.Border();
    // An empty rect would divide by zero below, so it counts as borderless.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return engine::Vec4(0.0f);
    // A 16 pixel border all round a 64 x 128 sprite gives (0.25, 0.125, 0.25, 0.125).
    return {border.x / rect.width, border.y / rect.height, border.z / rect.width, border.w / rect.height};
}

engine::SlicedSprite& ToolkitSprites::AddFace(engine::Object& object, std::string_view collection,
                                              std::string_view spriteName, engine::Vec2 size,
                                              const engine::Color& color)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    if (auto picture = UnitSprite(object.GetWorld(), collection, spriteName))
    {
        // Must come before the move below, which empties `picture`.
        sprite.border = BorderFraction(*picture);
        sprite.SetSprite(std::move(picture));
    }
    sprite.dimensions = size;
    sprite.SetColor(color);
    return sprite;
}

} // namespace pelluvia
