/*
 * Compares screen orientation and camera aspect with the last values each frame and starts one
 * Relayout routine when either has changed. Relayout refreshes the safe area first, then the
 * navigation bar, then the subscribers, so callbacks run after both.
 */
#include "shell/OrientationHandler.h"

#include "app/PelluviaController.h"
#include "player/INaviBar.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"

namespace pelluvia
{

float OrientationHandler::CameraAspect() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) camera = GetWorld().MainCamera();
    return camera ? camera->Aspect() : GetWorld().GetScreen().Aspect();
}

void OrientationHandler::Update()
{
    ResizeOnOrient(false);
}

void OrientationHandler::ResizeOnOrient(bool)
{
    using engine::ScreenOrientation;
    const ScreenOrientation d = GetWorld().GetScreen().orientation;
    const bool portraitNow = CameraAspect() < 1.0f;
    const bool changed = portraitNow != isPortraitLast;
    isPortraitLast = portraitNow;
    // Only these three orientations count as a turn; another value, such as a device lying flat,
    // starts nothing unless the aspect changed too.
    const bool turned =
        d != orientationLast && (d == ScreenOrientation::Portrait || d == ScreenOrientation::LandscapeLeft ||
                                 d == ScreenOrientation::LandscapeRight);
    if (!changed && !turned) return;
    orientationLast = d;
    if (InitCo.IsRunning()) StopRoutine(InitCo);
    InitCo = StartRoutine(Relayout(portraitNow || d == ScreenOrientation::Portrait, changed));
}

engine::Routine OrientationHandler::Relayout(bool isPortrait, bool isForce)
{
    // isForce means the aspect has already flipped, so there is nothing to wait for.
    if (!isForce)
        for (int frame = 0; frame < maxWaitFrames; ++frame)
        {
            co_await engine::NextFrame();
            const float aspect = CameraAspect();
            if ((isPortrait && aspect < 1.0f) || (!isPortrait && aspect > 1.0f))
            {
                co_await engine::NextFrame();
                break;
            }
        }
    PelluviaController::InitSafeArea();
    if (INaviBar* bar = PelluviaController::_NavigationBar.Get()) bar->InitObjs();
    // Iterates over a copy, so a callback may subscribe or unsubscribe without invalidating the
    // loop; one removed meanwhile is still called this time.
    for (const auto& [id, callback] : std::vector(OnChangeOrient))
        if (callback) callback();
    InitCo = {};
}

int OrientationHandler::SubscribeOnChangeOrient(std::function<void()> callback)
{
    OnChangeOrient.emplace_back(nextSubscriberId, std::move(callback));
    return nextSubscriberId++;
}

void OrientationHandler::UnSubscribeOnChangeOrient(int id)
{
    std::erase_if(OnChangeOrient, [id](const auto& entry) { return entry.first == id; });
}

} // namespace pelluvia
