#pragma once

#include "games/minigame/MCtrl.h"

namespace pelluvia::Korvel2d
{

// The menu's camera: Init records the camera among the menu's children (MCtrl mm_camera) and
// the menu (MCtrl mainMenu), then builds the menu.
class MainMenuCamera final : public MCtrl
{
public:
    void Init();
};

} // namespace pelluvia::Korvel2d
