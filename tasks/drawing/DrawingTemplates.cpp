#include "tasks/drawing/DrawingTemplates.h"

#include "app/PelluviaController.h"
#include "tasks/drawing/DrawPanel.h"
#include "tasks/drawing/DrawingDot.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/drawing/mobilePainter.h"
#include "tasks/toolkit/ToolkitSprites.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/resources/Templates.h"

#include <string>

namespace pelluvia
{

namespace
{

engine::SlicedSprite& Face(engine::Object& object, std::string_view spriteName, engine::Vec2 size,
                           const engine::Color& color, engine::Anchor anchor = engine::Anchor::MiddleCenter)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    if (auto picture = ToolkitSprites::UnitSprite(object.GetWorld(), "ButtonIconCollection", spriteName))
    {
        sprite.border = ToolkitSprites::BorderFraction(*picture);
        sprite.SetSprite(std::move(picture));
    }
    sprite.dimensions = size;
    sprite.anchor = anchor;
    sprite.SetColor(color);
    return sprite;
}

engine::Object& Button(engine::World& world, engine::Object& parent, const std::string& name, engine::Vec3 at,
                       std::string_view icon, float side)
{
    engine::Object& button = world.CreateObject(name, &parent);
    button.SetLocalPosition(at);
    button.AddComponent<engine::BoxCollider>().size = {side, side, 1.0f};
    Face(button, "circleR40", {side, side}, {1.0f, 1.0f, 1.0f, 0.0f});
    engine::Object& iconObject = world.CreateObject("icon", &button);
    iconObject.SetLocalPosition({0.0f, 0.0f, -0.5f});
    Face(iconObject, icon, {side * 0.7f, side * 0.7f},
         ColorUtils::pelluviaColors[PelluviaColors::DrawMenuDefault]);
    return button;
}

engine::Object& BuildDrawPanel(engine::World& world, engine::Object* parent)
{
    const engine::Color panelColor{1.0f, 0.98f, 0.94f, 1.0f};
    engine::Object& panel = world.CreateObject("DrawPanel", parent);
    Face(panel, "circleR40", {800.0f, 90.0f}, panelColor, engine::Anchor::MiddleLeft);
    panel.AddComponent<engine::BoxCollider>().size = {0.0f, 0.0f, 0.0f};

    engine::Object& mask = world.CreateObject("Mask", &panel);
    mask.SetLocalPosition({0.0f, 0.0f, -3.0f});
    engine::Object& bottomMask = world.CreateObject("bottomMask", &mask);
    bottomMask.SetLocalPosition({0.0f, -50.0f, 0.0f});
    Face(bottomMask, "circleR40", {800.0f, 100.0f}, {panelColor.r, panelColor.g, panelColor.b, 0.0f},
         engine::Anchor::MiddleLeft);
    engine::Object& menuButton = Button(world, mask, "MenuButton", {50.0f, 0.0f, -1.0f}, "tool_brush", 76.0f);
    if (auto* face = menuButton.GetComponent<engine::SlicedSprite>())
        face->SetColor({1.0f, 1.0f, 1.0f, 1.0f});

    const char* tools[] = {"tool_pencil", "tool_brush", "tool_bucket", "tool_pick", "tool_zoom", "tool_undo"};
    // The menu rises from behind the menu button: its lowest 45 units stay hidden by the button,
    // the tools stand above them, the undo button lowest under the separator, so hiding both
    // shortens the menu from the bottom.
    const float step = DrawPanel::menuStep;
    const float height = 45.0f + step * 6.0f + 12.0f;
    engine::Object& menu = world.CreateObject("Menu", &panel);
    Face(menu, "circleR40", {84.0f, height}, {1.0f, 1.0f, 1.0f, 1.0f}, engine::Anchor::LowerCenter);
    menu.AddComponent<engine::BoxCollider>().size = {84.0f, height, 1.0f};
    for (int k = 0; k < 6; ++k)
    {
        const std::string name = tools[k];
        const std::string icon = name == "tool_zoom" ? "tool_zoomIn" : name;
        const float y = 45.0f + step * 0.5f + step * static_cast<float>(5 - k);
        Button(world, menu, name, {0.0f, y, -0.5f}, icon, step - 8.0f);
    }
    engine::Object& separator = world.CreateObject("separator", &menu);
    separator.SetLocalPosition({0.0f, 45.0f + step, -0.5f});
    Face(separator, "circleR40", {60.0f, 4.0f}, {0.85f, 0.8f, 0.72f, 1.0f});

    engine::Object& paints = world.CreateObject("Paints", &panel);
    paints.AddComponent<engine::BoxCollider>().size = {800.0f, 90.0f, 1.0f};
    engine::Object& magic = world.CreateObject("paint_magic", &paints);
    magic.SetLocalPosition({40.0f, 0.0f, -1.0f});
    magic.AddComponent<engine::BoxCollider>().size = {70.0f, 70.0f, 1.0f};
    Face(magic, "paint_magic", {64.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    engine::Object& first = world.CreateObject("paint_1", &paints);
    first.SetLocalPosition({120.0f, 0.0f, -1.0f});
    first.AddComponent<engine::BoxCollider>().size = {70.0f, 70.0f, 1.0f};
    Face(first, "paint_drop", {64.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    engine::Object& selector = world.CreateObject("selector", &paints);
    Face(selector, "paint_selector", {84.0f, 84.0f}, {1.0f, 0.62f, 0.24f, 1.0f});

    panel.AddComponent<DrawPanel>();
    return panel;
}

} // namespace

void DrawingTemplates::Register(engine::Templates& templates)
{
    templates.Register("Prefabs/Tasks/ColorizeImage/TaskColorizeImage",
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& screen = world.CreateObject("TaskColorizeImage", parent);
                           // Pictures are coloured on their raster form even when they also have a
                           // vector one: the vector layout offers no painting.
                           screen.AddComponent<TaskColorizeImageScript>().rasterMode = true;
                           screen.AddComponent<mobilePainter>();
                           return screen;
                       });
    templates.Register(
        "Prefabs/Tasks/ColorizeImage/DrawingDot",
        [](engine::World& world, engine::Object* parent) -> engine::Object&
        {
            engine::Object& point = world.CreateObject("DrawingDot", parent);
            point.AddComponent<engine::SphereCollider>();
            engine::Object& line = world.CreateObject("line", &point);
            line.SetLocalPosition({0.0f, 0.0f, 0.5f});
            Face(line, "circleR40", {80.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, engine::Anchor::LowerCenter);
            engine::Object& dot = world.CreateObject("dot", &point);
            Face(dot, "drawing_dot", {dotSpriteSide, dotSpriteSide}, {0.0f, 0.0f, 0.0f, 1.0f});
            point.AddComponent<DrawingDot>();
            return point;
        });
    templates.Register("Prefabs/Tasks/Common/DrawPanelNew", BuildDrawPanel);
    templates.Register("Prefabs/Tasks/Common/DrawPanel", BuildDrawPanel);
}

} // namespace pelluvia
