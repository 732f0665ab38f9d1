#pragma once

#include "app/PelluviaColors.h"

#include "engine/core/Math.h"
#include "engine/render/Anchor.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class MeshRenderer;
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class PelSprite;

// The task toolkit's builders of areas, panels, quads and letter tiles that widgets need below
// the toolkit's layer. The object templates of the toolkit are built here in code: an area and a
// panel are the sliced white rounded square "circleR40" of ButtonIconCollection (an area with a
// 3D box collider that reports presses), a letter tile a FrameCollection sprite with a 3D
// collider. Scene units; main thread only; every function
// returns nullptr without a world.
class TaskUtilsAreas final
{
public:
    TaskUtilsAreas() = delete;

    // An area `nameArea` of areaSize under parentObj, tinted colorArea, placed at local
    // (-1, AreaPosY_Top - height / 2, -2) (its top edge at AreaPosY_Top for the centred
    // template), with an ItemAnim whose startPosition is that position. templateAnchor is the
    // point of the area at its origin, as the template being copied has it (the input field's
    // area hangs from its top edge).
    static PelSprite* CreateArea(std::string nameArea, engine::Object* parentObj, float AreaPosY_Top,
                                 engine::Vec2 areaSize, const engine::Color& colorArea,
                                 engine::Anchor templateAnchor = engine::Anchor::MiddleCenter);
    // A rounded panel "Panel" of panelSize at lPos under pTrfm in the theme colour panelColor;
    // radiusScale 0 gives square corners, any other the picture's round ones (corner sizes do not
    // follow the scale).
    static PelSprite* CreatePanel(engine::Object* pTrfm, engine::Vec3 lPos, engine::Vec2 panelSize,
                                  float radiusScale = 1.0f,
                                  PelluviaColors panelColor = PelluviaColors::ShadeWhite);
    // A textured quad "quadSprite" of size (texture null: plain white) with a mesh renderer whose
    // material's colour callers fade; square corners.
    static engine::MeshRenderer* CreateSpriteQuad(std::shared_ptr<engine::Texture> texIn, engine::Vec2 size);
    // A letter tile template "letterBgSpr" of 8.4 padding units square showing the FrameCollection
    // sprite textureName, with a 3D collider, far behind the scene (local z ScreenHeight), and a
    // text "letterT" in textColor ("#cb654d" when transparent black) of fontSize. Callers copy it and
    // destroy it.
    static PelSprite* CreateCustomLetterPrefab(std::string_view textureName, float fontSize = 45.0f,
                                               float border = 1.0f,
                                               const engine::Color& bgColor = {0.0f, 0.0f, 0.0f, 0.0f},
                                               const engine::Color& textColor = {0.0f, 0.0f, 0.0f, 0.0f});
};

} // namespace pelluvia
