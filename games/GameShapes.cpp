#include "games/GameShapes.h"

#include "app/ColorUtils.h"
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

} // namespace pelluvia
