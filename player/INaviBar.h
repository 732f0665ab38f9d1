#pragma once

#include "app/PelluviaController.h"

namespace pelluvia
{

// The active navigation bar of a lesson (PelluviaController::_NavigationBar).
class INaviBar : public PelluviaController
{
public:
    // Rebuilds the bar's objects for the current screen geometry.
    virtual void InitObjs() = 0;
};

} // namespace pelluvia
