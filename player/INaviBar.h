#pragma once

#include "app/ButtonTypes.h"
#include "app/NaviMode.h"
#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

#include <functional>
#include <memory>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;
class Lesson;

// The active navigation bar of a lesson (PelluviaController::_NavigationBar, empty outside a
// lesson): five round buttons, indexed 0 (left) to 4 (right): back, hint or home, up (the task
// panel) or pause, music or replay, forward (with the countdown ring). A tap is dispatched by
// the type the button shows at that moment. Positions are world positions in scene units,
// durations seconds. Operations on a bar whose buttons are not built yet do nothing (getters
// answer zero or null); a bar overrides what it does. Main thread only.
class INaviBar : public PelluviaBehaviour
{
public:
    // The tap subscriber: called with the tapped button's type while its subscriber lives.
    using ButtonHandler = std::function<void(ButtonTypes)>;

    // The bar on screen (the old-style or the new-style one); null while there is none.
    static INaviBar* Get();

    // ---- properties ----
    // World position of the forward button in its default place (taken at the last layout).
    virtual engine::Vec3 FwdButtonDefPos() const { return engine::Vec3(0.0f); }
    // Button 4; null before the buttons are built.
    virtual ButtonS_UI* FwdButtonScrt() const { return nullptr; }
    // Where the pointing hand shows the hint button (button 1).
    virtual engine::Vec3 HintButtonPos() const { return engine::Vec3(0.0f); }
    virtual ButtonS_UI* HintButtonScrt() const { return nullptr; }
    // The same value as HintButtonPos.
    virtual engine::Vec3 HomeButtonDefPos() const { return HintButtonPos(); }
    virtual bool IsDoneMode() const { return false; }
    // The buttons are still changing to a new arrangement (an icon swap, a button's resize).
    virtual bool ButtonsChanging() const { return false; }
    // The lesson whose tasks are navigated.
    virtual void SetLesson(std::shared_ptr<Lesson> value) {}
    // Width and height of the bar's background.
    virtual engine::Vec2 Size() const { return engine::Vec2(0.0f); }
    // The last show or hide asked for.
    virtual bool IsVisible() const { return false; }
    // The bar's object (its transform gives the bar's depth).
    engine::Object& barObject() const { return GetObject(); }

    // ---- building ----
    // Builds the bar under parent at the local position (a bar that builds itself ignores it).
    virtual void CreateObj(std::shared_ptr<Lesson> lesson, engine::Object* parent, engine::Vec3 localPos) {}
    // Builds the bar's objects once and lays them out again for the current screen geometry
    // (the orientation handler calls it after a turn of the device).
    virtual void InitObjs() = 0;

    // ---- buttons ----
    virtual void DisableAllButtons() {}
    virtual void DisableBackButton() {}
    // The forward button's circle timer back to its start and stopped.
    virtual void DisableFwdButtonTimer() {}
    // Forward back to the plain forward look and enabled; back enabled.
    virtual void EnableFwdBackButtons() {}
    virtual bool IsFwdButtonEnabled() const { return false; }
    virtual void EnableFwdButton(bool value) {}
    // index 0 to 4.
    virtual void EnableButton(int index, bool value) {}
    // Button 1 enabled and no longer paused.
    virtual void EnableHomeButton() {}
    virtual void EnablePlayButton() {}
    // The first button showing Replay; none: nothing.
    virtual void EnableReplayButton(bool value) {}
    // Pauses or resumes all five buttons (paused buttons ignore clicks).
    virtual void SetPause(bool enable) {}
    // All five buttons disabled and every button of the app blocked for 1 s.
    virtual void DisableButtonsUntilStable() {}

    // ---- visibility ----
    virtual void ShowPanel(float duration) {}
    virtual void HidePanel(float duration) {}
    // At once (duration 0).
    virtual void SetVisible(bool value) {}

    // ---- modes and looks ----
    virtual void SetDonePanelMode(bool value) {}
    virtual void SetCheckMarkMode() {}
    virtual void ExtraAnimDoneQ() {}
    virtual void HighlightDoneQ() {}
    virtual void SetFwdButtonPingPong() {}
    virtual void SetLessonInfoMode() {}
    virtual void SetModeOnHideDonePanel() {}
    // Back and forward enabled, buttons 1 to 3 disabled (a task that failed to load).
    virtual void SetOnErrorMode() {}
    virtual void SetPauseMenuMode() {}
    virtual void SetResultMode() {}
    // Buttons 0, 2 and 4 back to scale 1; with value the forward button also pulses.
    virtual void SetScaleOnDone(bool value) {}
    virtual void SetTaskMode() {}
    virtual void SetMode(NaviMode mode) {}
    // The stored mode becomes None, so that the next mode call is applied in full.
    virtual void ResetButtonsMode() {}

    // ---- taps ----
    // One subscriber: a second call replaces the first. With isInsteadDefNavi the subscriber
    // replaces the default actions (where the bar allows it).
    virtual void SubscribeOnNaviButtons(const engine::Instance& subscriber, ButtonHandler handler,
                                        bool isInsteadDefNavi)
    {
    }
    virtual void UnsubscribeOnNaviButtons() {}
};

} // namespace pelluvia
