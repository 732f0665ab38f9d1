/*
 * Runs a timed routine that steps the strength of the camera's BlurEffect from 1 to 10 and back to
 * 0.
 */
#include "shell/CameraEffects.h"

#include "shell/BlurEffect.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

namespace pelluvia
{

void CameraEffects::DoBlur(float duration)
{
    StartRoutine(DoBlurIe(duration));
}

engine::Routine CameraEffects::DoBlurIe(float duration)
{
    engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) co_return;
    engine::Object& cameraObject = camera->GetObject();
    BlurEffect* found = cameraObject.GetComponent<BlurEffect>();
    const engine::Handle<BlurEffect> blur = found ? found : &cameraObject.AddComponent<BlurEffect>();
    blur->SetEnabled(true);
    // A duration of 2 gives steps of 0.1 seconds: one wait before the blur, ten up and ten down,
    // 2.1 seconds in all.
    const float step = duration * 0.5f / 10.0f;
    co_await engine::WaitSeconds(step);
    for (int i = 1; i <= BlurEffect::maxIterations; ++i)
    {
        // The blur may be destroyed during a wait, so the handle is tested again before each use.
        if (!blur) co_return;
        blur->iterations = i;
        co_await engine::WaitSeconds(step);
    }
    for (int i = BlurEffect::maxIterations - 1; i >= 0; --i)
    {
        if (!blur) co_return;
        blur->iterations = i;
        co_await engine::WaitSeconds(step);
    }
    if (blur) blur->SetEnabled(false);
}

} // namespace pelluvia
