#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Math.h"

#include <memory>

namespace engine
{
class Material;
}

namespace pelluvia
{

// The download ring over a lesson icon, on the icon's "Download" object: a white arc (the
// radial-fill shader over a ring picture, half the parent's box-collider side less one padding
// unit) on a faint track and a half-transparent dark disc in the middle of the card, fed the
// download progress in percent. Between two reports the fill creeps on by itself, ever slower, never
// beyond 0.95 of the ring. Hidden (object inactive) until the first report and again when the
// job stops. Main thread only.
class RadialProgress final : public PelluviaController
{
public:
    // Starting creep speed: the whole ring in this many seconds.
    static constexpr float timeToComplete = 50.0f;
    // The creep stops at this fill; only real reports go beyond it.
    static constexpr float creepCap = 0.95f;

    // Percent; below 0 or 100 and above stop the ring and hide it. Reports of 10 % or more
    // (re)start the creep; after a stop, smaller ones neither fill nor enable the ring.
    void UpdateProgress(float progress);
    // The material's fill 0..1; -1 without a material (the ring was never built).
    float FillAmount() const;
    // Ignored while the ring is not enabled; clamped to 0..1.
    void SetFillAmount(float value);
    // A zero size (squared length below 1e-10) is ignored.
    void SetSize(engine::Vec2 value);
    // Set before the ring is built: the arc's colour instead of white.
    void SetColor(const engine::Color& value) { color = value; }

    bool IsShown() const;
    bool TimerEnabled() const { return timerEnable; }
    float CurrentProgress() const { return currentProgress; }
    bool Started() const { return bStarted; }

    void Awake() override;
    void Update() override;

private:
    void InitProgress();
    void CreateRadialProgress(engine::Vec2 ringSize);
    void TimerStop();

    float rate = 1.0f / timeToComplete;
    // The creep's clock, 0..1; it runs while below 1.
    float i = 1.0f;
    bool timerEnable = false;
    float currentProgress = -1.0f;
    bool bStarted = false;
    bool timerIsUsed = true;
    engine::Vec2 size{0.0f};
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<engine::Material> mat;
};

} // namespace pelluvia
