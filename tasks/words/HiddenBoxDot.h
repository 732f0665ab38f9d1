#pragma once

#include "app/PelluviaBehaviour.h"
#include "content/tasks/HiddenBoxController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine
{
class Object;
}

namespace pelluvia
{

// The dot of a reveal-text box that belongs to the hidden text: a round panel "mark" under the
// box, shown only when the box must be lit, ringed by its colour ("rim", fading with the dot).
// An animated dot shows white and blinks: fully for
// its first 2 s (again after ResetTime), then by its animation: a wave running over the grid, a
// smooth noise, or a snake of columns lit five at a time; a static dot keeps its colour. Sizes
// are the box's local units, times seconds of the world's clock; the box owns the dot.
class HiddenBoxDot final : public engine::Cloneable<HiddenBoxDot, PelluviaBehaviour>
{
public:
    using AnimationType = HiddenBoxController::AnimationType;

    static constexpr float DotScale = 0.5f;
    // Seconds a dot shows fully before it blinks.
    static constexpr float fullSeconds = 2.0f;

    // Adds the dot to a box of column indexX; null without a world.
    static HiddenBoxDot* Add(engine::Object& box, bool mustBeOn, AnimationType animation, int indexX,
                             const engine::Color& dotColor);

    void Update() override;
    void ResetTime() { time = 0.0f; }

    // The alpha of a dot `dotTime` seconds into its animation at world time t (seconds), of a box
    // at local position at of sprite size `size` in column indexX; the snake eases `current`
    // towards its target over frame time dt. Clamped to 0..1.
    static float DotAlpha(AnimationType animation, float dotTime, double t, engine::Vec2 at,
                          engine::Vec2 size, int indexX, float current, float dt);

    engine::Object* Mark() const { return mark.Get(); }
    AnimationType Animation() const { return animation; }
    float Time() const { return time; }
    // The dot's current colour, and its ring's.
    engine::Color DotColor() const;
    engine::Color RimColor() const;

private:
    void SetDotColor(const engine::Color& color);

    bool mustBeOn = false;
    engine::Handle<engine::Object> mark;
    engine::Handle<engine::Object> rim;
    engine::Color rimColor{0.0f, 0.0f, 0.0f, 0.0f};
    float time = 0.0f;
    AnimationType animation = AnimationType::Static;
    int IndexX = 0;
    engine::Vec2 spriteSize{0.0f};
};

} // namespace pelluvia
