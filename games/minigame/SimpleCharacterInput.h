#pragma once

#include "games/minigame/RaycastCharacterInput.h"

namespace pelluvia::Korvel2d
{

// The mini-game's input: the joystick's virtual axes and jump flag, small deflections slowed
// to 30 %; a tap on the carried object (or the HUD slot) throws it.
class SimpleCharacterInput final : public RaycastCharacterInput
{
public:
    void Update() override;
};

} // namespace pelluvia::Korvel2d
