/*
 * Hides what lies outside a view with depth masks, each optionally carrying a collider and a line
 * that fades the view's edge. The pair for a scrolling view is two calls of the single-mask
 * builder: one mask grows upwards from the view's top edge, the other downwards from its bottom
 * edge.
 */
#include "ui/drawing/TaskUtilsMasks.h"

#include "app/PelluviaController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Anchor.h"
#include "engine/render/DepthMask.h"
#include "engine/render/LineRenderer.h"

namespace pelluvia
{

engine::DepthMask* TaskUtilsMasks::CreateTK2DMask(std::string Name, engine::Object* parentTrf,
                                                  engine::Vec2 size, engine::Vec3 lPos, float maskDepth,
                                                  int anchor, bool is3dProtect, engine::Color fadeLineColor,
                                                  int fadeLineAnchor)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject(Name.empty() ? std::string("Mask") : std::move(Name));
    engine::DepthMask& mask = object.AddComponent<engine::DepthMask>();
    mask.size = size;
    object.SetParent(parentTrf, true);
    // Checked before the cast to the enum; a value outside 0 to 8 becomes 4, the centre.
    const int placed = anchor >= 0 && anchor <= 8 ? anchor : 4;
    mask.anchor = static_cast<engine::Anchor>(placed);
    object.SetLocalPosition(lPos);
    mask.depth = maskDepth;
    if (is3dProtect)
    {
        // Splits the anchor into a column and a row of 0, 0.5 or 1, so that the collider covers
        // the same rectangle as the mask. Anchor 1 gives column 0.5 and row 0: the box is centred
        // half its height above the origin, which lies on its lower edge.
        const float column = static_cast<float>(placed % 3) * 0.5f;
        const float row = static_cast<float>(placed / 3) * 0.5f;
        engine::BoxCollider& collider = object.AddComponent<engine::BoxCollider>();
        collider.size = {size.x, size.y, 0.0f};
        collider.center = {(0.5f - column) * size.x, (0.5f - row) * size.y, -maskDepth};
    }
    // Transparent black means no fade line; a single non-zero channel is enough to get one.
    const bool fades = fadeLineColor.r != 0.0f || fadeLineColor.g != 0.0f || fadeLineColor.b != 0.0f ||
                       fadeLineColor.a != 0.0f;
    if (!fades) return &mask;
    // The line runs 40 units from the anchored edge: 1 goes up, 7 down, 3 rightwards from the left
    // edge and 5 leftwards from the right one.
    engine::Vec3 first{0.0f, 0.0f, -10.0f};
    engine::Vec3 second = first;
    switch (fadeLineAnchor)
    {
    case 1:
        second.y = 40.0f;
        break;
    case 7:
        second.y = -40.0f;
        break;
    case 3:
        first.x = -size.x / 2.0f;
        second.x = -size.x / 2.0f + 40.0f;
        break;
    case 5:
        first.x = size.x / 2.0f;
        second.x = size.x / 2.0f - 40.0f;
        break;
    default:
        break;
    }
    engine::LineRenderer& line = object.AddComponent<engine::LineRenderer>();
    line.points = {first, second};
    line.startWidth = line.endWidth = size.x;
    line.startColor = fadeLineColor;
    line.endColor = {fadeLineColor.r, fadeLineColor.g, fadeLineColor.b, 0.06f};
    return &mask;
}

std::array<engine::DepthMask*, 2>
TaskUtilsMasks::AddVerticalMaskForView(engine::Object* parentTrf, engine::Vec2 viewSize, float MaskDepth,
                                       bool isUpper, engine::Object* parentBaseTrf, bool isBotProtect,
                                       bool isTopProtect, engine::Color fadeColor)
{
    const engine::Vec3 parentWorld = parentTrf ? parentTrf->Position() : engine::Vec3(0.0f);
    // The parent's height in the space of parentBaseTrf, or in the world without one; it tells how
    // far the masks must reach.
    const float b = parentBaseTrf ? parentBaseTrf->InverseTransformPoint(parentWorld).y : parentWorld.y;
    const float unsafe = PelluviaController::ScreenHeightUnSafe;
    // With isUpper the parent's origin is the view's top edge, otherwise its centre.
    const float top = isUpper ? 0.0f : viewSize.y / 2.0f;
    const float bottom = isUpper ? viewSize.y : viewSize.y / 2.0f;
    engine::DepthMask* topMask =
        CreateTK2DMask("oMaskTk2dTop", parentTrf, {viewSize.x, unsafe + top + (unsafe / 2.0f - b) + 1.0f},
                       {0.0f, top, 0.0f}, MaskDepth, 1, isTopProtect, fadeColor, 7);
    // With an unsafe height of 1000, b = 100 and a centred view 400 high, the lower edge is at
    // -100 and the mask is 100 - 200 + 500 + 1 = 401 high. It ends at -501, one unit past half the
    // screen height. Its fade line points up into the view, as the top mask's points down.
    engine::DepthMask* bottomMask =
        CreateTK2DMask("oMaskTk2dBot", parentTrf, {viewSize.x, b - bottom + unsafe / 2.0f + 1.0f},
                       {0.0f, -bottom, 0.0f}, MaskDepth, 7, isBotProtect, fadeColor, 1);
    return {topMask, bottomMask};
}

} // namespace pelluvia
