#pragma once

namespace engine
{
class Templates;
} // namespace engine

namespace pelluvia
{

// The object templates of the drawing screens: the colouring task's object (the screen and its
// painter), the dot of the dot-to-dot task ("Prefabs/Tasks/ColorizeImage/DrawingDot") and the
// older drawing menus ("Prefabs/Tasks/Common/DrawMenu" and "DrawMenuN"), with the names the
// screens look up, and the toolkit's draw panel with its colour picker (DrawPanel::RegisterTemplates).
class DrawingTemplates final
{
public:
    DrawingTemplates() = delete;
    // Side of the dot template's "dot" sprite, sprite units.
    static constexpr float dotSpriteSide = 190.0f;
    static void Register(engine::Templates& templates);
};

} // namespace pelluvia
