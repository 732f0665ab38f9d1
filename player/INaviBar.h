#pragma once

#include "app/PelluviaBehaviour.h"

namespace pelluvia
{

// The active navigation bar of a lesson (PelluviaController::_NavigationBar).
class INaviBar : public PelluviaBehaviour
{
public:
    // Rebuilds the bar's objects for the current screen geometry.
    virtual void InitObjs() = 0;
};

} // namespace pelluvia
