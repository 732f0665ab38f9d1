#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;
class PelSprite;

// The small caption panel that picture answers show above their picture: a rounded panel in
// the theme's ShadeWhite sitting directly on top of a placeholder area, with a fitted caption.
// Sizes are scene units; p is PelluviaController::padding. The panel belongs to its parent.
class TextPanel final : public PelluviaBehaviour
{
public:
    // The panel above a placeholder of plholderSize centred at parentTrf's origin: 4p high for a
    // caption of at most 15 characters (UTF-16 units), else 8p. nullptr without a world.
    static TextPanel* CreatePanel(engine::Object* parentTrf, engine::Vec2 plholderSize,
                                  std::u16string_view text, const engine::Color& textColor);

    // Fades panel and caption to alpha endValue over duration seconds (at once when not above 0).
    void DoFade(float endValue, float duration);
    // Stops a running fade of panel and caption where they are.
    void DoFadeKill();

    IPelText* PelText() const { return pelText; }
    engine::Vec2 Size() const { return size; }
    void SetSize(engine::Vec2 value) { size = value; }

private:
    IPelText* pelText = nullptr;
    engine::Handle<PelSprite> slicedSprite;
    engine::Vec2 size{0.0f};
    engine::TweenHandle fadeTw;
};

} // namespace pelluvia
