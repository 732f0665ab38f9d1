#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class Object;
class SpriteRenderer;
} // namespace engine

namespace pelluvia::Korvel2d
{

// A stand-alone jump button: its child "JumpButton" pulses at first, brightens while its
// collider is pressed and sets the process-wide flag isJump until released. No part of the
// game reads the flag; a level may carry the button.
class JumpButton final : public engine::Component
{
public:
    static inline bool isJump = false;

    engine::Handle<engine::Object> jumpButton;
    engine::Handle<engine::SpriteRenderer> jumpMat;

    void Start() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    void Fade(float alpha, float seconds, int loops = 0);
};

} // namespace pelluvia::Korvel2d
