#pragma once

#include "tasks/toolkit/DraggingHandler.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace engine
{
class BoxCollider2D;
class Object;
} // namespace engine

namespace pelluvia
{

// Base of the slide-in panels (navigation bar, task panel, done and reward panels, hints,
// Bible text, the developer panel): a body (a rounded panel or a collection sprite), an optional 2D drag
// collider, a size in scene units, and show and hide that subclasses override. The body and collider are
// children of the panel's object and die with it.
class DraggablePanel : public DraggingHandler
{
public:
    // The body as the rounded panel of TaskUtils::CreatePanel (BlackTransp; radiusScale > 0
    // adds 0.4 padding units of height so the lower corners pass a screen edge) at local
    // (0, 0, -0.5), then InitPanel.
    virtual engine::Object* CreateBaseObj(engine::Vec2 size, const engine::Color& color,
                                          engine::Object* parentTrf, float radiusScale = 0.0f,
                                          std::string_view name = {}, bool isCollider3d = true,
                                          bool isCollider2D = true, int anchor = 4);
    // The body as the sprite spriteName of the default collection, size plus extendedSizeY
    // in height, at local zero, then InitPanel.
    virtual engine::Object* CreateBaseTk2dObj(std::string_view spriteName, engine::Vec2 size,
                                              const engine::Color& color, engine::Object* parentTrf,
                                              std::string_view name = {}, bool isCollider3d = true,
                                              bool isCollider2D = true, int anchor = 4,
                                              float extendedSizeY = 0.0f);
    virtual void ShowPanel(float duration = 0.5f);
    virtual void HidePanel(float duration = 0.5f);
    virtual engine::Vec2 Size() const { return _size; }
    // Stores the size and resizes the body to it.
    virtual void SetSize(engine::Vec2 value);

    // Run ShowPanel (HidePanel) and wait until Shown (Hidden), at most 10 s.
    engine::Routine ShowPanelIe(float duration = 0.5f);
    engine::Routine HidePanelIe(float duration = 0.5f);

    bool IsPanelShown() const { return state == StateOfShow::Shown; }
    bool IsPanelHidden() const { return state == StateOfShow::Hidden; }
    // Puts the panel in its shown or hidden state at once, without a slide or an event.
    void SetPanelShown(bool value) { state = value ? StateOfShow::Shown : StateOfShow::Hidden; }
    void SetColor(const engine::Color& color);
    engine::BoxCollider2D* Collider2d() const;
    // The body's object (a PelSprite or a sliced sprite on it), or nullptr.
    engine::Object* PanelBody() const;

    engine::Vec3 hiddenPos{0.0f};
    engine::Vec3 shownPos{0.0f};
    // The height of the panel initialised last, of any subclass.
    static inline float panelHeight = 0.0f;

protected:
    void InitPanel(std::string_view name, engine::Object* parentTrf, engine::Vec2 size,
                   const engine::Color& color, bool isCollider3d, bool isCollider2D, int anchor);

    engine::Vec2 _size{0.0f};
    engine::Handle<engine::Object> panelBody;
    engine::Handle<engine::BoxCollider2D> collider2d;
};

} // namespace pelluvia
