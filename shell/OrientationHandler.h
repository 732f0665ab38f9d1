#pragma once

#include "engine/core/Component.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Screen.h"

#include <functional>
#include <utility>
#include <vector>

namespace pelluvia
{

// Follows the device orientation and the camera's aspect once per frame. After a turn it
// waits until the camera has really switched (at most 500 frames), then re-runs the safe-area
// set-up, lets the navigation bar rebuild and tells its subscribers. One instance, on the
// root object (PelluviaController::_OrientationHandler).
class OrientationHandler final : public engine::Component
{
public:
    static constexpr int maxWaitFrames = 500;

    // The orientation last acted on; start-up begins at Portrait.
    engine::ScreenOrientation orientationLast = engine::ScreenOrientation::Portrait;
    bool isPortraitLast = false;
    // The running re-layout, at most one.
    engine::RoutineHandle InitCo;

    void Update() override;
    // The per-frame check; isForce does not enter the decision.
    void ResizeOnOrient(bool isForce);

    // Returns an id for UnSubscribeOnChangeOrient.
    int SubscribeOnChangeOrient(std::function<void()> callback);
    void UnSubscribeOnChangeOrient(int id);

private:
    engine::Routine Relayout(bool isPortrait, bool isForce);
    float CameraAspect() const;

    std::vector<std::pair<int, std::function<void()>>> OnChangeOrient;
    int nextSubscriberId = 1;
};

} // namespace pelluvia
