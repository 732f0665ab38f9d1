#pragma once

#include "tasks/toolkit/DraggablePanel.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class IPelText;
class PelSprite;
class ResultStar;
class TaskScript;

// The task-done panel: it slides up from the bottom edge onto the navigation bar when a task
// ends, congratulates or consoles the child, shows the result star with the task's points (new
// style) or the points badge (old style), the reward character with its spoken encouragement,
// the report button (new style) and, for a Done task in the old style, replay and share. The
// child closes it by dragging it down; reaching Hidden resumes the task. One panel at a time
// (Instance), built once by InitPanelObj; it owns everything under its object. Sizes are scene
// units (W, H the screen, p the padding unit), durations seconds. Main thread only.
class DonePanel final : public DraggablePanel
{
public:
    // The navigation style; always equal to PelluviaController::IsNewNavi (set with it).
    static inline bool isNewStyle = false;

    // The panel, created on first use as "DonePanelOldObj" at local zero (null without a world).
    static DonePanel* Instance();
    static bool IsInstance();
    // Tears the panel down and destroys its tree.
    static void DestroyInstance();
    // Answers the task framework's done-panel requests (TaskScreenEvents) for as long as
    // `owner` lives; PlayerWiring calls it.
    static void Connect(const engine::Instance& owner);

    // Builds the panel once under parentTrf (a second call only replaces the task). A zero
    // overlaySize is the default (W + p / 8 wide, 0.13 H new style or 0.24 H old style high),
    // a clear overlayColor the default black at 0.65 (new) or 0.7 (old). isFail is not used.
    void InitPanelObj(engine::Object* parentTrf, TaskScript* taskScript, engine::Vec2 overlaySize,
                      engine::Color overlayColor, bool isFail);
    // The reward character and its encouragement (new style); isGirl may be switched by the
    // encouragement choice.
    void ShowReward(bool isGlad, bool isGirl);
    // Enabling acts at once, disabling one frame later (that frame's drag still passes).
    void EnabledInput(bool value);
    void CreateStarObj();
    void DoPingPongShareButton(bool value);
    void ShowPanel(float duration = 0.5f) override;
    void HidePanel(float duration = 0.5f) override;

    // Raised when the panel is fully shown, and when it reached Hidden.
    engine::Signal<> OnShownPanel;
    engine::Signal<> OnHiddenPanel;

    // ---- read by the player and tests ----
    TaskScript* Task() const;
    bool IsBuilt() const;
    bool IsEnabledInput() const { return isEnabledInput; }
    const std::string& DoneText() const { return doneText; }
    IPelText* DoneTextObj() const { return doneTextObj; }
    ResultStar* Star() const;
    engine::Object* RewardObj() const;
    ButtonS_UI* ReplayButton() const;
    ButtonS_UI* ShareButton() const;
    ButtonS_UI* ReportButton() const;
    engine::Object* Background() const;
    const std::string& NameForDrag() const { return nameForDrag; }
    const std::string& NameForDrag2() const { return nameForDrag2; }
    engine::Vec3 ShownRewardPos() const { return shownRewardPos; }
    engine::Vec3 HiddenRewardPos() const { return hiddenRewardPos; }
    // The report dialog opened from the flag button is open (the task waits for it).
    bool IsReportPending() const { return reportPending; }
    bool IsEncouragementPlaying() const { return PlayNextEncouragementCo.IsRunning(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreatePrefSimple(engine::Vec2 size);
    void CreateRewardObj(bool isGlad, const std::string& suffix, const std::string& name);
    void OnChangeStatePanel(StateOfShow value);
    void OnReportClick();
    void ResumeTask();
    engine::Routine PlayNextEncouragementIe(std::vector<std::string> keys);

    static inline engine::Handle<DonePanel> instance;

    std::string nameForDrag = "DonePanelOverlay";
    std::string nameForDrag2;
    engine::Handle<TaskScript> taskScript;
    engine::Handle<engine::Object> sunSpr;
    bool isEnabledInput = true;
    bool disableInputNextFrame = false;
    std::string doneText;
    engine::Handle<engine::Object> rewardObj;
    engine::Vec3 shownRewardPos{0.0f};
    engine::Vec3 hiddenRewardPos{0.0f};
    engine::RoutineHandle PlayNextEncouragementCo;
    engine::Handle<ResultStar> rs;
    IPelText* doneTextObj = nullptr;
    bool isStartHidePanel = false;
    engine::Handle<ButtonS_UI> replayButtonScript;
    engine::Handle<ButtonS_UI> shareButtonScript;
    engine::Handle<ButtonS_UI> reportButtonScript;
    bool reportPending = false;
    bool reportDialogSeen = false;
};

} // namespace pelluvia
