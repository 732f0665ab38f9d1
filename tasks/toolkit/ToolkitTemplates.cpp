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
#include <memory>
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

// The cloud art's upper part, down to its widest row (90 of its 140 pixel rows), drawn `size`
// units large standing on the object's origin.
void CloudPart(engine::Object& object, engine::Vec2 size)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    if (const auto whole = ToolkitSprites::UnitSprite(object.GetWorld(), "ButtonIconCollection", "cloud"))
    {
        const engine::Rect rect = whole->PixelRect();
        const float kept = rect.height * 90.0f / 140.0f;
        auto upper = std::make_shared<engine::Sprite>(
            whole->GetTexture(), engine::Rect{rect.x, rect.y + rect.height - kept, rect.width, kept},
            engine::Vec2(0.5f, 0.5f), 1.0f);
        upper->name = whole->name;
        sprite.SetSprite(std::move(upper));
    }
    sprite.dimensions = size;
    sprite.anchor = engine::Anchor::LowerCenter;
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
    // and taller, the extra height all picture.
    const float tall = name == "Cloud" && PelluviaController::ScreenHeight > PelluviaController::ScreenWidth
                           ? 2.0f * p
                           : 0.0f;
    engine::Object& cloud = world.CreateObject(std::string(name));
    if (name != "Cloud")
    {
        // A perspective cloud shows its picture alone: a cloud body under each picture of the ring
        // read as one animal standing on another, and dimmed at the back as a dark blot.
        AddBox(cloud, {22.0f * p, 14.0f * p});
        cloud.AddComponent<ItemAnim>();
        cloud.AddComponent<CircleSprite>();
        engine::Object& textBox = world.CreateObject("textBox", &cloud);
        textBox.SetLocalPosition({0.0f, -4.0f * p, -1.0f});
        AddBox(textBox, {19.0f * p, 5.0f * p});
        engine::Object& imageBox = world.CreateObject("imageBox", &cloud);
        imageBox.SetLocalPosition({0.0f, 2.5f * p, -1.0f});
        AddBox(imageBox, {14.0f * p, 9.0f * p});
        return cloud;
    }
    // The cloud art is flat underneath, which read as a cloud cut off at its caption. The body
    // is its bumpy upper part down to its widest row, with a flatter mirror of that part under
    // it: bumps above and below, meeting edge to edge so that the see-through cloud shows no
    // seam. The root's origin lies on that row; its box is centred on the whole shape.
    const float high = 16.0f * p + tall;
    const float upper = 0.75f * high;
    const float lower = high - upper;
    const float middle = 0.5f * (upper - lower);
    CloudPart(cloud, {22.0f * p, upper});
    engine::Object& base = world.CreateObject(std::string(cloudBase), &cloud);
    base.SetLocalScale({1.0f, -1.0f, 1.0f});
    CloudPart(base, {22.0f * p, lower});
    auto& box = cloud.AddComponent<engine::BoxCollider>();
    box.size = {22.0f * p, high, 0.0f};
    box.center = {0.0f, middle, 0.0f};
    cloud.AddComponent<ItemAnim>();
    cloud.AddComponent<CircleSprite>();
    // The picture is what a child finds the answer by: the caption takes a low band that ends a
    // little past halfway down the lower bumps, where they are still most of the cloud's width,
    // and the picture the dome above it, half a unit clear of the caption's letters.
    const float captionHigh = (tall > 0.0f ? 5.0f : 4.6f) * p;
    const float captionBottom = -0.58f * lower;
    engine::Object& textBox = world.CreateObject("textBox", &cloud);
    textBox.SetLocalPosition({0.0f, captionBottom + 0.5f * captionHigh, -1.0f});
    AddBox(textBox, {19.0f * p, captionHigh});
    const float pictureBottom = captionBottom + captionHigh + 0.5f * p;
    const float pictureTop = upper - 0.2f * p;
    engine::Object& imageBox = world.CreateObject("imageBox", &cloud);
    imageBox.SetLocalPosition({0.0f, 0.5f * (pictureBottom + pictureTop), -1.0f});
    AddBox(imageBox, {17.0f * p, pictureTop - pictureBottom});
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
