#pragma once

#include "player/NaviBarCommon.h"
#include "tasks/toolkit/DraggablePanel.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <memory>

namespace engine
{
class Object;
}

namespace pelluvia
{

class CircleTimerScript;
class DraggablePanel;
class Lesson;
class PelSprite;
class RotateHandler;
class TaskScript;

// The new-style navigation bar: a white strip along the bottom edge with five round buttons,
// built in code, that slides in and out. ButtonsMode arranges the buttons for each NaviMode;
// the up button opens the pull-down task panel, the forward button carries the countdown ring
// and turns into a check mark, a big blue forward bar or a next-lesson button.
//
// Units are scene units (H the screen height, h the bar height, 8 % of H); durations seconds.
// Single instance: Instance() builds the object "NaviBar" under the lesson scene (the objects
// root without one); it slides through a DraggablePanel on its own object. A second NaviBar
// destroys its own object. The bar starts hidden in mode None. It answers the task screens'
// requests (TaskScreenEvents) while it lives. Main thread only.
class NaviBar final : public NaviBarCommon
{
public:
    NaviBar() : NaviBarCommon(false) {}

    static NaviBar* Instance();
    static bool IsInstance();
    static void DestroyInstance();

    // ---- INaviBar ----
    engine::Vec3 HintButtonPos() const override { return homeButtonDefPos; }
    engine::Vec3 HomeButtonDefPos() const override { return homeButtonDefPos; }
    bool IsDoneMode() const override { return currentMode == NaviMode::Done; }
    bool ButtonsChanging() const override;

    void InitObjs() override;

    void EnableFwdBackButtons() override;
    void EnablePlayButton() override { EnableButton(2, true); }
    void SetPause(bool enable) override;
    void DisableButtonsUntilStable() override;

    void ShowPanel(float duration) override;
    void HidePanel(float duration) override;
    void SetVisible(bool value) override;

    void SetDonePanelMode(bool value) override;
    void SetCheckMarkMode() override;
    void ExtraAnimDoneQ() override;
    void HighlightDoneQ() override { HighlightButton(4, true); }
    void SetFwdButtonPingPong() override;
    void SetLessonInfoMode() override { ButtonsMode(NaviMode::LInfo); }
    void SetModeOnHideDonePanel() override;
    void SetPauseMenuMode() override;
    void SetResultMode() override { ButtonsMode(NaviMode::LResult); }
    void SetTaskMode() override { ButtonsMode(NaviMode::Task); }
    void SetMode(NaviMode mode) override { ButtonsMode(mode); }
    void ResetButtonsMode() override { currentMode = NaviMode::None; }

    void SubscribeOnNaviButtons(const engine::Instance& subscriber, ButtonHandler handler,
                                bool isInsteadDefNavi) override;
    void UnsubscribeOnNaviButtons() override;

    // ---- beyond the interface ----
    NaviMode ButtonsMode() const { return currentMode; }
    // Applies the arrangement of the mode (the common steps first), even when it is current.
    void ButtonsMode(NaviMode mode);
    // Ru in the Tovenka edition, else Question.
    static ButtonTypes DefaultHintBtn();

    void FillButtonsPosArrayByDefValues();
    void SetButtonForwardDefault();
    void SetButtonForwardBigBlu();
    void AnimateFromBigBluToDefaultSize();
    void SetButtonForwardRewind();
    void SetButtonCheckMarkBlue();
    void HighlightButton(int index, bool on);
    // The tap on button `index`: the subscriber, then (unless it replaces them) the default
    // action of the type the button shows.
    void OnClickAnyBtns(int index);

    engine::Vec3 DefaultLocalPos(int index) const { return lPos[static_cast<std::size_t>(index)]; }
    float BtnStep() const { return btnStep; }
    engine::Vec2 ButtonSize() const { return buttonSize; }
    // Whether the up arrow points up (the task panel is closed).
    bool IsUpArrowFirst() const { return upArrowFirst; }
    DraggablePanel* Panel() const { return panel.Get(); }
    bool IsInsteadDefNavi() const { return isInsteadDefNavi; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ConnectTaskScreens();
    void DefaultAction(ButtonTypes type, int index);
    void LayOutResultWithoutForward();
    // The done button, when there is one, slides in for the done question and out otherwise.
    void SlideDoneButton(NaviMode mode);
    void UpArrow(bool first);
    void SetUpType(ButtonTypes type);
    void KillBigBluTweens(bool complete);
    void SetVisibleButton(int index, bool value);
    TaskScript* CurrentTaskScreen() const;

    static inline engine::Handle<NaviBar> instance;

    std::array<engine::Vec3, 5> lPos{};
    float btnStep = 0.0f;
    engine::Vec2 buttonSize{0.0f};
    float paddingB = 0.0f;
    engine::Handle<RotateHandler> buttonUpRotateHandler;
    // The state the up arrow was last asked for: true pointing up (first rotation).
    bool upArrowFirst = true;
    // The type last asked of the up button (its icon swap may still run).
    ButtonTypes upTypeAsked = ButtonTypes::Up;
    engine::Vec3 homeButtonDefPos{0.0f};
    engine::Handle<TaskScript> taskScript;
    engine::Handle<engine::Object> panelSpr;
    engine::Handle<DraggablePanel> panel;
    engine::TweenHandle bigBluWidthTw;
    engine::TweenHandle bigBluMoveTw;
    NaviMode currentMode = NaviMode::None;
    bool isInsteadDefNavi = false;
    engine::Signal<ButtonTypes> onAnyButton;
};

} // namespace pelluvia
