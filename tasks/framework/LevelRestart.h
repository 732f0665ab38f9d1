#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace pelluvia
{

// Reloads the current engine level when the object named "Restart" is tapped (a test level's
// restart button): each frame a press of the primary pointer button casts a ray from the main
// camera, at most PelluviaController::RayDistance long.
class LevelRestart final : public engine::Component
{
public:
    // Raised for the shell, which reloads the level.
    static inline engine::Signal<> reloadRequested;

    void Update() override;
};

} // namespace pelluvia
