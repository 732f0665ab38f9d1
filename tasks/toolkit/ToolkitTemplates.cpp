#include "tasks/toolkit/ToolkitTemplates.h"

#include "app/PelluviaController.h"
#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <string>

namespace pelluvia
{

namespace
{

engine::SlicedSprite& Face(engine::Object& object, std::string_view collection, std::string_view spriteName,
                           engine::Vec2 size)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    if (auto picture = ToolkitSprites::UnitSprite(object.GetWorld(), collection, spriteName))
    {
        sprite.border = ToolkitSprites::BorderFraction(*picture);
        sprite.SetSprite(std::move(picture));
    }
    sprite.dimensions = size;
    return sprite;
}

void AddBox(engine::Object& object, engine::Vec2 size)
{
    object.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0.0f};
}

} // namespace

engine::Object& ToolkitTemplates::Cloud(engine::World& world, std::string_view name)
{
    // The unit follows the screen's shorter side: on a portrait screen padding units (a share of
    // the height) would make clouds wider than the ring they turn on.
    const float shorter =
        std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight) * 0.5f * 0.025f;
    // A flat ring reaches at most 160 units either side of its centre, so its clouds are kept
    // narrow enough (135 units at 720) that five of them stand clear of one another.
    const float p = name == "Cloud" ? shorter * 15.0f / 22.0f : shorter;
    // A tall screen's ring is held back by its width, not its height: its clouds are as wide
    // and taller, with a larger picture and caption.
    const float tall = name == "Cloud" && PelluviaController::ScreenHeight > PelluviaController::ScreenWidth
                           ? 3.0f * p
                           : 0.0f;
    engine::Object& cloud = world.CreateObject(std::string(name));
    // A perspective cloud shows its picture alone: a cloud body under each picture of the ring
    // read as one animal standing on another, and dimmed at the back as a dark blot.
    if (name == "Cloud") Face(cloud, "ButtonIconCollection", "cloud", {22.0f * p, 14.0f * p + tall});
    AddBox(cloud, {22.0f * p, 14.0f * p + tall});
    cloud.AddComponent<ItemAnim>();
    cloud.AddComponent<CircleSprite>();
    engine::Object& textBox = world.CreateObject("textBox", &cloud);
    textBox.SetLocalPosition({0.0f, -4.0f * p - 0.4375f * tall, -1.0f});
    AddBox(textBox, {19.0f * p, 5.0f * p + 0.125f * tall});
    engine::Object& imageBox = world.CreateObject("imageBox", &cloud);
    // The picture box reaches the cloud's top, so that a square or tall picture, which keeps
    // its shape, is drawn as high as the cloud allows above the caption.
    imageBox.SetLocalPosition({0.0f, 2.5f * p + 0.0625f * tall, -1.0f});
    AddBox(imageBox, {14.0f * p + 0.25f * tall, 9.0f * p + 0.625f * tall});
    return cloud;
}

engine::Object& ToolkitTemplates::AnswerCell(engine::World& world)
{
    engine::Object& cell = world.CreateObject("prefArea1");
    Face(cell, "ButtonIconCollection", "circleR40", {100.0f, 100.0f}).anchor = engine::Anchor::MiddleCenter;
    AddBox(cell, {100.0f, 100.0f});
    return cell;
}

engine::Object& ToolkitTemplates::RotatingLetter(engine::World& world)
{
    const float side = 8.4f * PelluviaController::padding;
    engine::Object& tile = world.CreateObject("prefLetter1");
    engine::Object& front = world.CreateObject("letterSprW", &tile);
    Face(front, "FrameCollection", "WoodenCube128", {side, side});
    engine::Object& back = world.CreateObject("letterSprC", &front);
    back.SetLocalPosition({0.0f, 0.0f, 0.1f});
    back.SetLocalRotation(engine::QuatFromEuler({0.0f, 180.0f, 0.0f}));
    Face(back, "FrameCollection", "WoodenCube128", {side, side});
    return tile;
}

} // namespace pelluvia
