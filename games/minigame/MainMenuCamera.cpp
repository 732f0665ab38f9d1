/*
 * Puts the menu's camera and the menu into the shared state before the menu's own Init runs, so
 * that Init can already find both there.
 */
#include "games/minigame/MainMenuCamera.h"

#include "games/minigame/MainMenu.h"

namespace pelluvia::Korvel2d
{

void MainMenuCamera::Init()
{
    state.mm_camera = GetObject().GetComponentInChildren<engine::Camera>(true);
    MainMenu* menu = GetObject().GetComponent<MainMenu>();
    state.mainMenu = menu;
    if (menu) menu->Init();
}

} // namespace pelluvia::Korvel2d
