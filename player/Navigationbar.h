#pragma once

#include "player/NaviBarCommon.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <array>
#include <memory>
#include <string_view>

namespace engine
{
class Instance;
class Object;
class SlicedSprite;
class Templates;
class World;
} // namespace engine

namespace pelluvia
{

class CircleTimerScript;
class Lesson;
class Task;

// The old-style navigation bar, used when PelluviaController::IsNewNavi is off: a strip along
// the bottom edge built from the object template "Navigationbar" (a sliced background sprite
// and a box collider on its root), with five round buttons: back, hint or home, pause or play
// (the pause menu), music or replay, forward. It jumps in and out instead of sliding, knows only
// the task, pause-menu, information and result arrangements plus Video and LInfo_NoTasks,
// enlarges back, pause and forward while the done panel is up, and polls its buttons each
// frame: a tap calls the subscriber, then always the default action of the type shown. In
// developer mode a press of more than 2 s on the pause button opens the log console.
//
// Units are scene units (H, W the safe screen, h the bar height, 8 % of H, p the padding unit);
// durations seconds. Single instance: Instance() builds the bar from the template (registering
// it when the app has not), CreateObj parents it under the lesson scene. It starts hidden with
// every button disabled. While it lives it answers the task screens' bar requests
// (TaskScreenEvents). Main thread only.
class Navigationbar final : public NaviBarCommon
{
public:
    Navigationbar() : NaviBarCommon(true) {}

    static constexpr std::string_view templatePath = "Navigationbar";
    // Hold time of the developer press that opens the log console.
    static constexpr float pressTimeout = 2.0f;
    // Delay of a task arrangement asked for after DisableButtonsUntilStable.
    static constexpr float taskModeDelay = 1.5f;

    static Navigationbar* Instance();
    static bool IsInstance();
    static void DestroyInstance();
    // The template: the root "Navigationbar" with the sliced sprite "128xNavibar" and a box
    // collider, sized later by CreateObj.
    static engine::Object& BuildTemplate(engine::World& world, engine::Object* parent);
    // Answers the lesson scene's request for the old-style bar (LessonPlayerEvents) while
    // `owner` lives; PlayerWiring calls it.
    static void Connect(const engine::Instance& owner);

    // ---- INaviBar ----
    // Button 1's current world position.
    engine::Vec3 HintButtonPos() const override;
    engine::Vec3 HomeButtonDefPos() const override { return HintButtonPos(); }
    bool IsDoneMode() const override { return isSetDonePanelMode; }

    void CreateObj(std::shared_ptr<Lesson> value, engine::Object* parent, engine::Vec3 localPos) override;
    void InitObjs() override {}

    void EnableFwdBackButtons() override;
    void EnablePlayButton() override;
    // Pauses the buttons, then tells the pause menu.
    void SetPause(bool enable) override;
    // Also makes the next task arrangement wait taskModeDelay.
    void DisableButtonsUntilStable() override;

    // Both at once; the duration is not used.
    void ShowPanel(float duration) override { SetVisible(true); }
    void HidePanel(float duration) override { SetVisible(false); }
    void SetVisible(bool value) override;

    void SetDonePanelMode(bool value) override;
    void SetFwdButtonPingPong() override;
    // The task, pause-menu, information and result arrangements first show every button in its
    // default place, so none stays hidden or moved after a video or the result row without the
    // next-lesson button.
    void SetLessonInfoMode() override;
    void SetPauseMenuMode() override;
    void SetResultMode() override;
    // Ignored while the pause menu is open; after DisableButtonsUntilStable applied 1.5 s later.
    void SetTaskMode() override;
    // Only Video and LInfo_NoTasks.
    void SetMode(NaviMode mode) override;

    // Only the callback is kept: the default actions always follow it.
    void SubscribeOnNaviButtons(const engine::Instance& subscriber, ButtonHandler handler,
                                bool isInsteadDefNavi) override;
    void UnsubscribeOnNaviButtons() override { onAnyButton.Clear(); }

    // ---- beyond the interface ----
    // Places buttons 0 and 4 a margin from the edges, 1 and 3 halfway to the centre, 2 at it.
    void AdjustButtonPositions();
    void StopButtonsTaskCoroutine();
    void SetButtonsTaskSync();
    // The tap on button `index`: the subscriber, then the default action of the type shown.
    void OnClickButton(int index);

    engine::Vec3 DefaultLocalPos(int index) const { return buttonDefPos[static_cast<std::size_t>(index)]; }
    float DefPosY() const { return defPosY; }
    bool IsButtonsTaskPending() const { return SetButtonsTaskAsyncCo.IsRunning(); }
    bool EnableButtonsAfterTimeout() const { return enableButtonsAfterTimeout; }
    bool ShouldForwardButtonDoPingPong() const { return shouldForwardButtonDoPingPong; }
    // A developer press on the pause button is in progress.
    bool IsConsolePressRunning() const { return bShowConsole; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ConnectTaskScreens();
    void PollTaps();
    void PollDeveloperPress();
    bool PointerOnPauseButton() const;
    void DefaultAction(ButtonTypes type, int index);
    void PauseMenuStep(bool show);
    void LayOutResultWithoutForward();
    void SetVisibleButton(int index, bool value);
    // Every button shown in its default place (a video, a lesson without tasks or the result
    // row without forward hid or moved some), unless the done-panel mode holds the row.
    void RestoreRow();
    void SetType(int index, ButtonTypes type);
    void StartForwardPulse();
    engine::Routine SetButtonsTaskAsync();

    static inline engine::Handle<Navigationbar> instance;

    float defPosY = 0.0f;
    bool isLoaded = true;
    engine::Handle<engine::SlicedSprite> overlaySprite;
    bool enableButtonsAfterTimeout = false;
    bool isSetDonePanelMode = false;
    std::array<engine::Vec3, 5> buttonDefPos{};
    float timestamp = 0.0f;
    bool bShowConsole = false;
    bool shouldForwardButtonDoPingPong = false;
    engine::RoutineHandle SetButtonsTaskAsyncCo;
    engine::Signal<ButtonTypes> onAnyButton;
};

} // namespace pelluvia
