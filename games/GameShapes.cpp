/*
 * Builds flat panels from the toolkit's sprites and hands back their objects; TitleBar is a Panel
 * with fixed name, place and colour, made only for an uncoloured title.
 */
#include "games/GameShapes.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/TaskUtilsAreas.h"

#include "engine/core/Object.h"

namespace pelluvia
{

engine::Object* GameShapes::Panel(engine::Object& parent, std::string name, engine::Vec3 at,
                                  engine::Vec2 size, const engine::Color& color, float radius)
{
    PelSprite* panel = TaskUtilsAreas::CreatePanel(&parent, at, size, radius, PelluviaColors::White);
    if (!panel) return nullptr;
    panel->SetColor(color);
    panel->GetObject().SetName(std::move(name));
    return &panel->GetObject();
}

engine::Object* GameShapes::TitleBar(engine::Object& titleArea, const engine::Color& areaColor)
{
    // All four channels must be exactly zero: opaque black (0, 0, 0, 1) counts as a colour and
    // gets no bar.
    if (areaColor.a != 0.0f || areaColor.r != 0.0f || areaColor.g != 0.0f || areaColor.b != 0.0f)
        return nullptr;
    return Panel(titleArea, "titleBar", {0.0f, 0.0f, 1.0f},
                 {PelluviaController::ScreenWidth, TaskUtils::AreaSize(titleArea).y}, titleBarColor, 0.0f);
}

} // namespace pelluvia
