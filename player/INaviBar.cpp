/*
 * Looks up the current navigation bar through PelluviaController's handle.
 */
#include "player/INaviBar.h"

#include "app/PelluviaController.h"

namespace pelluvia
{

INaviBar* INaviBar::Get()
{
    return PelluviaController::_NavigationBar.Get();
}

} // namespace pelluvia
