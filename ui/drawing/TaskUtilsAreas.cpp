/*
 * Builds ready-made sprite objects in code: coloured areas, panels, textured quads and letter
 * tiles. The sprite builders first check that a world exists, ask PelSprite for a sliced sprite
 * and then colour and place what came back, passing on nullptr when no sprite was made. The plain
 * quad goes through TaskUtilsQuads instead and hands out just its renderer. Nothing is kept here
 * between calls.
 */
#include "ui/drawing/TaskUtilsAreas.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/TaskUtilsQuads.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace pelluvia
{
namespace
{

// Transparent black, with all four channels exactly 0, stands for "no colour given"; opaque black
// (0, 0, 0, 1) therefore counts as a real colour.
bool IsUnset(const engine::Color& color)
{
    return color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f;
}

} // namespace

PelSprite* TaskUtilsAreas::CreateArea(std::string nameArea, engine::Object* parentObj, float AreaPosY_Top,
                                      engine::Vec2 areaSize, const engine::Color& colorArea,
                                      engine::Anchor templateAnchor)
{
    if (!engine::World::Current()) return nullptr;
    PelSprite* area = PelSprite::CreateSpriteFromCollection(
        nameArea.empty() ? std::string("Area") : std::move(nameArea), parentObj, areaSize,
        "ButtonIconCollection", "circleR40", true, false, 0.125f, 1.0f, templateAnchor);
    if (!area) return nullptr;
    area->SetColor(colorArea);
    engine::Object& object = area->GetObject();
    object.SetLocalPosition({-1.0f, AreaPosY_Top - areaSize.y / 2.0f, -2.0f});
    ItemAnim& anim = object.AddComponent<ItemAnim>();
    // Read after the object has been placed, so that the animation starts from the final position.
    anim.startPosition = object.LocalPosition();
    return area;
}

PelSprite* TaskUtilsAreas::CreatePanel(engine::Object* pTrfm, engine::Vec3 lPos, engine::Vec2 panelSize,
                                       float radiusScale, PelluviaColors panelColor)
{
    if (!engine::World::Current()) return nullptr;
    // The corners scale with radiusScale; 0 gives square ones.
    const bool rounded = radiusScale > 0.0f;
    // Rounded corners keep a scale from 0.01 to 1, so 2 acts like 1; the square picture ignores
    // radiusScale and uses 1.
    float scale = rounded ? std::clamp(radiusScale, 0.01f, 1.0f) : 1.0f;
    // The template's corners take 80 units across: a narrower panel shrinks them alike on
    // both axes, so that they stay round instead of being squeezed on the short side.
    const float shorter = std::min(panelSize.x, panelSize.y);
    // A 200 x 40 panel with radiusScale 0.5 ends at 0.5 * 40 / 80 = 0.25. A side of 0 or less
    // skips this step and keeps the scale above zero.
    if (shorter > 0.0f && shorter < 80.0f) scale *= shorter / 80.0f;
    PelSprite* panel = PelSprite::CreateSpriteFromCollection(
        "Panel", pTrfm, panelSize, "ButtonIconCollection", rounded ? "circleR40" : "square16x16", false,
        false, 0.0f, scale);
    if (!panel) return nullptr;
    // A theme colour that is not in the table leaves the sprite with the colour it was created
    // with.
    const auto color = ColorUtils::pelluviaColors.find(panelColor);
    if (color != ColorUtils::pelluviaColors.end()) panel->SetColor(color->second);
    panel->GetObject().SetLocalPosition(lPos);
    return panel;
}

engine::MeshRenderer* TaskUtilsAreas::CreateSpriteQuad(std::shared_ptr<engine::Texture> texIn,
                                                       engine::Vec2 size)
{
    // The quad is made without a parent, so the caller has to place it in the scene.
    engine::Object* quad = TaskUtilsQuads::CreateSpriteQuadRounded(std::move(texIn), size, nullptr, {}, 0.0f);
    return quad ? quad->GetComponent<engine::MeshRenderer>() : nullptr;
}

PelSprite* TaskUtilsAreas::CreateCustomLetterPrefab(std::string_view textureName, float fontSize,
                                                    float border, const engine::Color& bgColor,
                                                    const engine::Color& textColor)
{
    if (!engine::World::Current()) return nullptr;
    const float side = 8.4f * PelluviaController::padding;
    PelSprite* tile = PelSprite::CreateSpriteFromCollection("letterBgSpr", nullptr, {side, side},
                                                            "FrameCollection", textureName, true, false,
                                                            border, 1.0f, engine::Anchor::MiddleCenter);
    if (!tile) return nullptr;
    engine::Object& object = tile->GetObject();
    // Far behind the scene: the template itself is never seen.
    object.SetLocalPosition({0.0f, 0.0f, PelluviaController::ScreenHeight});
    // Without a background colour the sprite keeps its own.
    if (!IsUnset(bgColor)) tile->SetColor(bgColor);
    // A failed text does not fail the tile: the caller then gets a tile without a "letterT" child
    // and must allow for that when looking it up.
    if (IPelText* letter = UTextCreate::CreateUiTextGO(&object, "letterT", true))
    {
        letter->SetColor(IsUnset(textColor) ? ColorUtils::HexToColor("#cb654d", "TaskUtils") : textColor);
        letter->SetTextContainerSize({side, side});
        letter->FontSize(fontSize);
    }
    return tile;
}

} // namespace pelluvia
