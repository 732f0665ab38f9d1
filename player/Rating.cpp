/*
 * Builds a row of stars that shows a value from 0 to 1 and lets the pointer set it. Each star
 * stacks a border, an empty picture and a filling whose clip width is the shown share. Taps and
 * drags both end in RatingValue, which stores the value, reclips the fillings and tells the
 * listener. The row must be built before Update runs, because the pointer's place is divided by
 * its width.
 */
#include "player/Rating.h"

#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ClippedSprite.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pelluvia
{

namespace
{

// The star pictures are 128 units high at scale 1.
constexpr float itemSide = 128.0f;
// Seconds a press must last before it changes from a stepped tap to a continuous drag.
constexpr float longPress = 0.2f;
const engine::Color fillColour{1.0f, 0.8f, 0.1f, 1.0f};
const engine::Color emptyColour{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

// Without a parent the row goes into the current world; null comes back only when there is no
// world either.
Rating* Rating::Create(engine::Object* parent, engine::Vec2 size, engine::Color borderColour, int itemsNum)
{
    engine::World* world = parent ? &parent->GetWorld() : engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("Rating", parent);
    Rating& row = object.AddComponent<Rating>();
    row.CreateRatingObject(size, borderColour, itemsNum);
    return &row;
}

// Meant to run once per row: it adds a collider and appends to stars without clearing what is
// there.
void Rating::CreateRatingObject(engine::Vec2 rowSize, engine::Color borderColour, int starCount)
{
    const float p = PelluviaController::padding;
    engine::Object& row = GetObject();
    row.SetLocalPosition({0.0f, 0.0f, 0.0f});
    size = rowSize;
    // At least two stars, since the spacing below divides by itemsNum - 1.
    itemsNum = std::max(2, starCount);
    rating = 0.0f;
    row.AddComponent<engine::BoxCollider>().size = {size.x + 2.0f * p, size.y, 2.0f};

    // Stars take the row's height, then shrink if they would not fit its width. For 600 x 128 and
    // five stars, k starts at 1 and needs 640, so k becomes 0.9375 and b 120; the centres then run
    // from -240 to 240 in steps of 120.
    float k = size.y / itemSide;
    float b = itemSide * k;
    if (size.x < b * static_cast<float>(itemsNum))
    {
        k *= size.x / (b * static_cast<float>(itemsNum));
        b = itemSide * k;
    }
    auto& resources = GetWorld().GetOrAddSystem<engine::Resources>();
    std::shared_ptr<engine::Texture> inner;
    if (const auto bytes = resources.LoadBytes("Textures/PelluviaStar_Inner", {".png"}))
        inner = engine::ImageCodec::Decode(*bytes);
    // Dividing the picture's pixel width by 128 keeps the filling the size of the other two layers
    // at any resolution; a 256 pixel picture gives 2.
    const float pixels = inner ? static_cast<float>(inner->Width()) : itemSide;
    // A colour with all four parts zero means the border picture keeps its own colours.
    const bool keepBorder =
        borderColour.r == 0.0f && borderColour.g == 0.0f && borderColour.b == 0.0f && borderColour.a == 0.0f;
    for (int i = 0; i < itemsNum; ++i)
    {
        engine::Object& item = GetWorld().CreateObject("RatingItem", &row);
        item.SetLocalPosition({(size.x - b) / static_cast<float>(itemsNum - 1) * static_cast<float>(i) +
                                   b / 2.0f - size.x / 2.0f,
                               0.0f, -1.0f});
        item.SetLocalScale({k, k, 1.0f});
        // The border behind, the empty star on it and the filling clipped from the left in front.
        if (PelSprite* border = PelSprite::CreateSpriteFromTexture(
                "border", &item, {itemSide, itemSide}, "Textures/PelluviaStar_Outer", false, false,
                engine::Vec4{0.0f}, 0.0f, engine::Anchor::MiddleCenter, false))
            if (!keepBorder) border->SetColor(borderColour);
        if (PelSprite* empty = PelSprite::CreateSpriteFromTexture(
                "empty", &item, {itemSide, itemSide}, "Textures/PelluviaStar_Inner", false, false,
                engine::Vec4{0.0f}, 0.0f, engine::Anchor::MiddleCenter, false))
        {
            empty->SetColor(emptyColour);
            empty->GetObject().SetLocalPosition({0.0f, 0.0f, -0.1f});
        }
        engine::Object& fillObject = GetWorld().CreateObject("fill", &item);
        fillObject.SetLocalPosition({0.0f, 0.0f, -0.2f});
        engine::ClippedSprite& fill = fillObject.AddComponent<engine::ClippedSprite>();
        fill.SetSprite(engine::Sprite::Create(inner, {0.5f, 0.5f}, pixels / itemSide));
        fill.SetColor(fillColour);
        fill.clipRect = {0.0f, 0.0f, 0.0f, 1.0f};
        stars.emplace_back(fill);
    }
}

// Out-of-range values are clamped. With five stars, 0.5 gives x = 2.5, c = 3 and f = 0.5: stars 0
// and 1 are full, star 2 is half filled and the rest are empty. A whole x sets f to 1 so that the
// last counted star is full; at 0, c is 0 and no star matches.
void Rating::RatingValue(float value)
{
    rating = std::clamp(value, 0.0f, 1.0f);
    const float x = rating * static_cast<float>(itemsNum);
    const int c = static_cast<int>(std::ceil(x));
    const float whole = std::floor(x);
    const float f = x != whole ? x - whole : 1.0f;
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    {
        engine::ClippedSprite* star = stars[i].Get();
        if (!star) continue;
        const float width = i <= c - 2 ? 1.0f : (i == c - 1 ? f : 0.0f);
        star->clipRect = {0.0f, 0.0f, width, 1.0f};
    }
    // Runs on every call, even with an unchanged value, so a listener that calls RatingValue again
    // would recurse.
    if (onChangeRatingValue) onChangeRatingValue(rating);
}

std::vector<float> Rating::Fills() const
{
    std::vector<float> fills;
    for (const auto& handle : stars)
        fills.push_back(handle.Get() ? handle.Get()->clipRect.width : 0.0f);
    return fills;
}

// Uses the ray's origin, not a hit point, which relies on an orthographic camera, where rays start
// under the pointer.
float Rating::PointerX() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return 0.0f;
    const engine::Vec3 pointer = InputS::mousePosition();
    return camera->ScreenPointToRay({pointer.x, pointer.y}).origin.x;
}

void Rating::Update()
{
    const float left = GetObject().Position().x - size.x / 2.0f;
    if (InputS::GetMouseButtonDown(0))
    {
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        const auto* physics = GetWorld().GetSystem<engine::Physics>();
        if (camera && physics)
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            const std::optional<engine::RaycastHit> hit = physics->Raycast(
                camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
            // The press counts only when the row itself is the object hit, so a collider in front
            // of it blocks the tap.
            if (hit && hit->object == &GetObject())
            {
                const float a = (PointerX() - left) / size.x;
                // A tap rounds up to the next fifth: 0.5 of the width gives 0.6, three of five
                // stars. At 0.01 or less the rating stays as it was, but the press still starts,
                // so holding there can drag it to 0.
                if (a > 0.8f)
                    RatingValue(1.0f);
                else if (a > 0.6f)
                    RatingValue(0.8f);
                else if (a > 0.4f)
                    RatingValue(0.6f);
                else if (a > 0.2f)
                    RatingValue(0.4f);
                else if (a > 0.01f)
                    RatingValue(0.2f);
                tapTime = 0.0f;
                hitToRating = true;
            }
        }
    }
    else if (InputS::GetMouseButton(0) && hitToRating)
    {
        const float dt = GetWorld().GetTime().deltaTime;
        tapTime += dt;
        // The pointer may leave the row during a drag; RatingValue clamps the result at either
        // end.
        if (tapTime > longPress)
        {
            // The finger's place along the row is the value.
            RatingValue((PointerX() - left) / size.x);
        }
    }
    // Checked apart from the branches above, so a release in the same frame as the press also ends
    // it.
    if (InputS::GetMouseButtonUp(0)) hitToRating = false;
}

} // namespace pelluvia
