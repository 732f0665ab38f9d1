#include "tasks/drawing/DrawingTemplates.h"

#include "app/PelluviaController.h"
#include "tasks/drawing/DrawMenu.h"
#include "tasks/drawing/DrawMenuN.h"
#include "tasks/toolkit/DrawPanel.h"
#include "tasks/drawing/DrawingDot.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/drawing/itemColor.h"
#include "tasks/drawing/mobilePainter.h"
#include "tasks/toolkit/AreaDrag.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/TiledSprite.h"
#include "engine/resources/Templates.h"

#include <string>
#include <utility>

namespace pelluvia
{

namespace
{

engine::SlicedSprite& Face(engine::Object& object, std::string_view spriteName, engine::Vec2 size,
                           const engine::Color& color, engine::Anchor anchor = engine::Anchor::MiddleCenter)
{
    engine::SlicedSprite& sprite =
        ToolkitSprites::AddFace(object, "ButtonIconCollection", spriteName, size, color);
    sprite.anchor = anchor;
    return sprite;
}

engine::TiledSprite& Tiled(engine::Object& object, engine::Vec2 size, const engine::Color& color,
                           engine::Anchor anchor = engine::Anchor::MiddleLeft)
{
    auto& sprite = object.AddComponent<engine::TiledSprite>();
    if (auto picture = ToolkitSprites::UnitSprite(object.GetWorld(), "ButtonIconCollection", "button2"))
        sprite.SetSprite(std::move(picture));
    sprite.dimensions = size;
    sprite.anchor = anchor;
    sprite.SetColor(color);
    return sprite;
}

// A tappable item of an older menu: a face, a collider and the frame "contur" (or the palette's
// colour holder).
engine::Object& MenuItem(engine::World& world, engine::Object& strip, const std::string& name, float x,
                         std::string_view sprite, bool paletteItem)
{
    engine::Object& item = world.CreateObject(name, &strip);
    item.SetLocalPosition({x, 0.0f, -1.0f});
    item.AddComponent<engine::BoxCollider>().size = {72.0f, 72.0f, 1.0f};
    // Palette paints and the rainbow paint show their own colours; tool icons take the menu's.
    const bool ownColours = paletteItem || sprite == "paint_magic";
    Face(item, sprite, {64.0f, 64.0f},
         ownColours ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                    : ColorUtils::pelluviaColors[PelluviaColors::DrawMenuDefault]);
    if (paletteItem)
    {
        item.AddComponent<itemColor>();
        return item;
    }
    engine::Object& contur = world.CreateObject("contur", &item);
    contur.SetLocalPosition({0.0f, 0.0f, -0.5f});
    Face(contur, "paint_selector", {80.0f, 80.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
    return item;
}

// A strip of an older menu: a tiled band with its background and a collider of its own (its
// first, so its drag finds the items after it), dragged sideways and moved along a line. A strip
// beside the selector on its left (the instruments) reaches leftwards from its origin, the other
// (the palette) rightwards. A fixed strip has no drag: one that nobody lays out would snap to
// the screen's edge at every tap on a colour.
engine::Object& MenuStrip(engine::World& world, engine::Object& menu, const std::string& name, float x,
                          float width, bool leftOfOrigin, bool draggable = true)
{
    // The band only measures the strip: the items stand on the screen's own background.
    const engine::Color band{1.0f, 0.98f, 0.94f, 0.0f};
    const engine::Anchor anchor = leftOfOrigin ? engine::Anchor::MiddleRight : engine::Anchor::MiddleLeft;
    engine::Object& strip = world.CreateObject(name, &menu);
    strip.SetLocalPosition({x, 0.0f, -2.0f});
    Tiled(strip, {width, 90.0f}, band, anchor);
    auto& box = strip.AddComponent<engine::BoxCollider>();
    box.size = {width, 90.0f, 1.0f};
    box.center = {leftOfOrigin ? -width / 2.0f : width / 2.0f, 0.0f, 0.5f};
    engine::Object& back = world.CreateObject("Backgrd", &strip);
    Tiled(back, {width, 90.0f}, band, anchor);
    if (draggable) strip.AddComponent<AreaDrag>();
    strip.AddComponent<ItemAnim>();
    return strip;
}

engine::Object& BuildDrawMenu(engine::World& world, engine::Object* parent)
{
    const float W = PelluviaController::ScreenWidth;
    engine::Object& menu = world.CreateObject("DrawMenu", parent);
    engine::Object& selector = world.CreateObject("ColorSelected", &menu);
    selector.SetLocalPosition({W / 2.0f - 120.0f, 50.0f, -10.0f});
    Tiled(selector, {120.0f, 90.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    auto& selectorBox = selector.AddComponent<engine::BoxCollider>();
    selectorBox.size = {120.0f, 90.0f, 1.0f};
    selectorBox.center = {60.0f, 0.0f, 0.0f};
    engine::Object& shown = world.CreateObject("sprite", &selector);
    shown.SetLocalPosition({60.0f, 0.0f, -1.0f});
    Face(shown, "paint_drop", {64.0f, 64.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    engine::Object& selectorBack = world.CreateObject("Backgrd", &selector);
    Tiled(selectorBack, {120.0f, 90.0f}, {1.0f, 0.98f, 0.94f, 1.0f});

    engine::Object& instrumentSelector = world.CreateObject("InstrumSel", &menu);
    instrumentSelector.SetLocalPosition({50.0f - W / 2.0f, 50.0f, -5.0f});
    instrumentSelector.AddComponent<engine::BoxCollider>().size = {100.0f, 90.0f, 1.0f};
    Face(instrumentSelector, "circleR40", {96.0f, 86.0f}, {1.0f, 1.0f, 1.0f, 1.0f});

    engine::Object& instruments = MenuStrip(world, menu, "InstrumMenu", -W / 2.0f, 580.0f, true);
    instruments.SetLocalPosition({-W / 2.0f, 50.0f, -2.0f});
    const char* tools[][2] = {{"instr_p", "tool_brush"},  {"instr_pc", "tool_pencil"},
                              {"instr_w", "paint_magic"}, {"instr_f", "tool_bucket"},
                              {"instr_e", "tool_undo"},   {"instr_s", "tool_zoomIn"}};
    for (int k = 0; k < 6; ++k)
        MenuItem(world, instruments, tools[k][0], -60.0f - 90.0f * static_cast<float>(5 - k), tools[k][1],
                 false);

    engine::Object& colours =
        MenuStrip(world, menu, "PalleteMenu", W / 2.0f - 120.0f, 14.0f * 80.0f + 40.0f, false);
    colours.SetLocalPosition({W / 2.0f - 120.0f, 50.0f, -3.0f});
    engine::Object& frame = world.CreateObject("contour", &colours);
    frame.SetLocalPosition({60.0f, 0.0f, -1.5f});
    Face(frame, "paint_selector", {80.0f, 80.0f}, {1.0f, 0.62f, 0.24f, 1.0f});
    for (int k = 0; k < 14; ++k)
        MenuItem(world, colours, "color_" + std::to_string(k + 1), 60.0f + 80.0f * static_cast<float>(k),
                 "paint_drop", true);
    menu.AddComponent<DrawMenu>();
    return menu;
}

engine::Object& BuildDrawMenuN(engine::World& world, engine::Object* parent)
{
    const float W = PelluviaController::ScreenWidth;
    engine::Object& menu = world.CreateObject("DrawMenuN", parent);
    engine::Object& instruments = MenuStrip(world, menu, "InstrumMenu", -W / 2.0f, 200.0f, false, false);
    instruments.SetLocalPosition({-W / 2.0f, 50.0f, -2.0f});
    for (const auto& [name, x] : {std::pair{"instr_p", 50.0f}, std::pair{"instr_f", 140.0f}})
    {
        engine::Object& item = MenuItem(world, instruments, name, x,
                                        name == std::string("instr_p") ? "tool_brush" : "instr_fill", false);
        engine::Object& colour = world.CreateObject("color", &item);
        colour.SetLocalPosition({18.0f, -18.0f, -0.6f});
        Face(colour, "paint_drop", {28.0f, 28.0f}, {1.0f, 1.0f, 1.0f, 0.3f});
    }
    engine::Object& colours =
        MenuStrip(world, menu, "PalleteMenu", 200.0f - W / 2.0f, 15.0f * 80.0f + 40.0f, false);
    colours.SetLocalPosition({200.0f - W / 2.0f, 50.0f, -3.0f});
    engine::Object& frame = world.CreateObject("contour", &colours);
    frame.SetLocalPosition({60.0f, 0.0f, -1.5f});
    Face(frame, "paint_selector", {80.0f, 80.0f}, {1.0f, 0.62f, 0.24f, 1.0f});
    for (int k = 0; k < 15; ++k)
        MenuItem(world, colours, "color_" + std::to_string(k + 1), 60.0f + 80.0f * static_cast<float>(k),
                 "paint_drop", true);
    menu.AddComponent<DrawMenuN>();
    return menu;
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
            // The path still to draw, faint behind the dots, so the child sees the shape.
            engine::Object& guide = world.CreateObject("guide", &point);
            guide.SetLocalPosition({0.0f, 0.0f, 0.7f});
            Face(guide, "circleR40", {80.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, engine::Anchor::LowerCenter);
            engine::Object& dot = world.CreateObject("dot", &point);
            Face(dot, "drawing_dot", {dotSpriteSide, dotSpriteSide}, {0.0f, 0.0f, 0.0f, 1.0f});
            // A white rim and a soft brown edge keep each dot round and clear on any background;
            // they are the dot's children, so they pulse with it.
            engine::Object& edge = world.CreateObject("edge", &dot);
            edge.SetLocalPosition({0.0f, 0.0f, 0.2f});
            Face(edge, "drawing_dot", {dotSpriteSide * 1.6f, dotSpriteSide * 1.6f},
                 {0.42f, 0.3f, 0.2f, 0.35f});
            engine::Object& rim = world.CreateObject("rim", &dot);
            rim.SetLocalPosition({0.0f, 0.0f, 0.1f});
            Face(rim, "drawing_dot", {dotSpriteSide * 1.45f, dotSpriteSide * 1.45f},
                 {1.0f, 1.0f, 1.0f, 1.0f});
            point.AddComponent<DrawingDot>();
            return point;
        });
    templates.Register("Prefabs/Tasks/Common/DrawMenu", BuildDrawMenu);
    templates.Register("Prefabs/Tasks/Common/DrawMenuN", BuildDrawMenuN);
    DrawPanel::RegisterTemplates(templates);
}

} // namespace pelluvia
