#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <memory>

namespace pelluvia
{

class ItemAnim;

// The state and look of one slide-out answer button ("AwButton"): its knob "Radio" at the
// screen edge with the icon "icon" (question mark until the child touches the button, then a
// check mark), checked or not, and the peek of the start animation. The button's answer data,
// rest and pulled-out positions (local, scene units) and line moves are on the ItemAnim of the
// same object; its isSelected mirrors the check. A button overlapping one that the child is
// pulling out slides back to rest. Main thread only; it lives with its object.
class AwButtonAnim final : public engine::Cloneable<AwButtonAnim, PelluviaBehaviour>
{
public:
    // A copy (of a template) starts with no peek of its own.
    std::unique_ptr<engine::Component> Clone() const override;
    // The peek: out to the pulled-out position in 0.8 s and back; onComplete then runs.
    void DoAnimEffect(std::function<void()> onComplete);
    // Kills the peek without its end.
    void DoKillAnimEffect();
    bool IsChecked() const { return isChecked; }
    void Check();
    void Uncheck();
    void ToggleCheck();
    bool IsEnabled() const { return isEnabled; }
    void IsEnabled(bool value);
    ItemAnim* Anim() const;

    // The width of the knob part and of the whole background as laid out (scene units).
    float buttonWidth = 0.0f;
    float buttonBkgWidth = 0.0f;
    bool isChecked = false;
    bool isEnabled = false;
    bool isShown = false;
    engine::TweenHandle animTw;

protected:
    void OnTriggerEnter(engine::Component& other) override { GiveWay(other); }
    void OnTriggerStay(engine::Component& other) override { GiveWay(other); }
    void OnTriggerExit(engine::Component& other) override { GiveWay(other); }

private:
    void GiveWay(engine::Component& other);
    void SetKnob(const engine::Color& knob, float iconAlpha, bool keepIconColour);
};

} // namespace pelluvia
