#pragma once

namespace engine
{
class Templates;
} // namespace engine

namespace pelluvia
{

// The object templates of the drawing screens: the colouring task's object (the screen and its
// painter), the draw panel ("Prefabs/Tasks/Common/DrawPanelNew" and, for the old navigation,
// "Prefabs/Tasks/Common/DrawPanel"), with the names DrawPanel and the screens look up.
class DrawingTemplates final
{
public:
    DrawingTemplates() = delete;
    static void Register(engine::Templates& templates);
};

} // namespace pelluvia
