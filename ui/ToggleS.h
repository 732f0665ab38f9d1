#pragma once

#include "app/ComponentS.h"

#include "engine/core/Math.h"

#include <functional>

namespace pelluvia
{

class PelSprite;

// A two-state switch named "ToggleObject": a tinted sprite with a box collider whose colour
// shows the state (no knob is drawn). A tap (or Toggle()) flips the state and raises OnToggling.
class ToggleS final : public ComponentS
{
public:
    enum class States
    {
        Off = -1,
        Unknown = 0,
        On = 1,
    };

    // Set without callback; a zero size gives the default 3 x 1.5 padding units.
    static ToggleS* Create(engine::Object* parent, float x, float y, float z, float width, float height,
                           States state);

    // Transparent colours keep the current ones.
    void DefineColors(const engine::Color& off, const engine::Color& unknown, const engine::Color& on,
                      const engine::Color& knob);
    States State() const { return state; }
    // Moves to the state and then raises OnToggling.
    void SetState(States value);
    void Toggle();
    void OnMouseUpAsButtonS() override;

    std::function<void(States)> OnToggling;

private:
    void Show();

    States state = States::Off;
    engine::Color offColor{0.6f, 0.5f, 0.45f, 1.0f};
    engine::Color unknownColor{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Color onColor{0.2f, 0.45f, 0.85f, 1.0f};
};

} // namespace pelluvia
