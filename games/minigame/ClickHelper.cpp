/*
 * Forwards a tap to a copy of the subscriber, since the callback may replace OnClick while it
 * runs.
 */
#include "games/minigame/ClickHelper.h"

#include "games/minigame/MCtrl.h"
#include "games/minigame/MainMenu.h"

namespace pelluvia::Korvel2d
{

void ClickHelper::OnMouseUpAsButton()
{
    if (OnClick)
    {
        const auto call = OnClick;
        call();
        return;
    }
    if (MainMenu* menu = MCtrl::state.mainMenu.Get(); menu && MCtrl::state.useMainMenu) menu->Show(true);
}

} // namespace pelluvia::Korvel2d
