#pragma once

#include "engine/core/Component.h"

namespace pelluvia::Korvel2d
{

// The player's intent, read by the player controller once per frame in its late step: the
// axes (x negative left, y positive up) and the jump button.
class RaycastCharacterInput : public engine::Component
{
public:
    virtual float x() const { return xValue; }
    virtual void set_x(float value) { xValue = value; }
    virtual float y() const { return yValue; }
    virtual void set_y(float value) { yValue = value; }
    virtual bool jumpButtonHeld() const { return held; }
    virtual void set_jumpButtonHeld(bool value) { held = value; }
    virtual bool jumpButtonDown() const { return down; }
    virtual void set_jumpButtonDown(bool value) { down = value; }

private:
    float xValue = 0.0f;
    float yValue = 0.0f;
    bool held = false;
    bool down = false;
};

} // namespace pelluvia::Korvel2d
