#pragma once

#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/DraggablePanel.h"

#include "engine/core/Object.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;
class IPelText;
class Lesson;
class PelSprite;
class TaskScript;

// The pull-down task panel: it rises from behind the navigation bar (new style) with the
// lesson's thumbnail strip and, placed there by the transition screen, the lesson score stars;
// the child drags it up and down, scrolls the strip and taps a card. It sends "naviPanelShown"
// and "naviPanelHidden". With the old navigation it is a plain black 70 % overlay panel without
// events.
//
// Sizes are scene units (H screen height, h bar height, p padding unit); durations seconds.
// Single instance: Instance() creates "NaviPanelObj" at the origin; a second one destroys its
// own object. A show or hide asked for while the panel slides turns it round at once. Main
// thread only; its routines end with it.
class NaviPanel final : public DraggablePanel
{
public:
    static NaviPanel* Instance();
    static bool IsInstance();
    // Empties the panel's own state event, kills its slide and destroys its tree.
    static void DestroyInstance();
    // Answers the lesson scene's, the navigation's and the reward sequence's requests to the
    // panel and its strip (LessonPlayerEvents, RewardSequenceEvents) for as long as `owner`
    // lives; each does nothing while there is no panel (no strip).
    static void Connect(const engine::Instance& owner);

    // Builds the panel once under parent (a zero size or colour asks for the defaults); later
    // calls only update the task screen.
    void InitPanelObj(engine::Object* parent, TaskScript* taskScript, engine::Vec2 overlaySize,
                      engine::Color overlayColor);
    // New style: a task screen that is not Done removes the done stamp.
    void InitTaskScript(TaskScript* screen, bool isSoundPlay, bool isEffect);
    void ShowPanel(float duration = 0.5f) override;
    void HidePanel(float duration = 0.5f) override;

    // The strip jumps to the task, the task screen is taken anew from the lesson scene.
    void ThumbnailSetByTaskIdx(int taskIdx, bool isSoundPlay);
    // The strip animates to the task and marks its card.
    void ThumbnailToTaskAnim(int endTaskIdx);
    // Closes the panel on the current task (-1: the selected card's task).
    void GoToSelectedTask(int taskIdx);
    engine::Routine HideWithDelay(float delay);
    void EnabledInput(bool value);
    void OnSelectThumbnailItem(int taskIdx, int thumbIdx);
    void OnChangeStatePanel(StateOfShow changed);
    // Stamp mode: shows the done stamp.
    void SetDoneEffect(bool isEffect);
    void SubscribeOnHiddenPanelEvent(const engine::Instance& subscriber, std::function<void()> callback);
    // Forgets every OnHiddenPanel handler (the task one would resume is being left).
    void ClearHiddenPanelHandlers() { OnHiddenPanel.Clear(); }
    // The one outside listener of the panel's state (the transition screen); it replaces an
    // earlier one and ends with subscriber.
    static void SubscribeOnChangeStateEvent(const engine::Instance& subscriber,
                                            std::function<void(StateOfShow)> callback);
    void CompleteThumbnailAnim();
    // Refreshes the cards' statuses (the done button, which would fly the stars, is not built).
    engine::Routine ShowFillThumbStars();
    void ShowThumbsBackGrd(bool isEffect) {}

    bool IsEnabledInputNow() const { return isEnabledInput; }
    bool IsBuilt() const { return bkgrdSpr.Get() != nullptr; }
    TaskScript* CurrentTaskScreen() const { return taskScript.Get(); }
    const std::string& NameForDrag() const { return nameForDrag; }
    engine::Object* DoneStamp() const { return doneStamp.Get(); }
    float TimeLoaded() const { return timeLoaded; }

    // ---- options, off unless set ----
    bool isStampEffectMode = false;
    bool gotoTaskFromThumb = false;
    bool isBackGrdScroll = false;

    // ---- events for the player's other screens ----
    static inline engine::Signal<StateOfShow> OnChangeStatePanelEvent;
    // The transition screen's lesson score stars show their pause star (true) or not.
    static inline engine::Signal<bool> pauseStarRequested;
    // Asked in stamp mode when the panel is fully shown: whether the transition screen wants
    // the stamp effect (true when nobody answers).
    static inline engine::Signal<bool&> stampEffectAsked;

    // Sends the analytics event `eventName` of a panel over the lesson: the lesson's number, the
    // task in view (its id and type; "0" and "resultsScreen" on the information screen, "0"
    // and no type where the index names no task, as on the result screen) and `timeActive`,
    // seconds since start-up. A null lesson reports lesson and task "0".
    static void SendLessonPanelEvent(std::string_view eventName, const Lesson* lesson, float timeActive);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Routine EnabledInputIe(bool value);
    void SetColliders(bool value);
    void SendShownEvent();
    void ShowStamp(bool isEffect);
    void DestroyDoneStamp();
    void SetBgByTmbIdx(int thumbIdx);
    void FadeBackGrd(float value, float duration);
    // Switches the thumbnail strip off while the panel rests at its hidden place, and on again
    // as soon as it leaves it (a slide or a drag): a screen waiting under the put-away panel
    // then neither walks nor draws a card, whatever the lesson's number of tasks.
    void RestStripWhileHidden();
    std::shared_ptr<Lesson> SceneLesson() const;

    static inline engine::Handle<NaviPanel> instance;

    std::string nameForDrag = "NaviPanelOverlay";
    std::string thumbDragAreaName = "thumbDragArea";
    engine::Handle<TaskScript> taskScript;
    std::shared_ptr<Lesson> lesson;
    bool isEnabledInput = true;
    bool isOverlay = false;
    engine::Handle<engine::Object> bkgrdSpr;
    int selectedIdx = -1;
    int thumbIdxLast = -1;
    float timeLoaded = 0.0f;
    engine::RoutineHandle EnabledInputCo;
    engine::Signal<> OnHiddenPanel;
    engine::Handle<engine::Object> doneStamp;
    engine::Handle<ButtonS_UI> replayButtonScript;
    engine::Handle<ButtonS_UI> shareButtonScript;
    engine::Handle<engine::Object> backGrdsGroupObj;
    std::vector<engine::Handle<PelSprite>> backGrdSprObjs;
    IPelText* titleTextMesh = nullptr;
    engine::Handle<engine::Object> thumbDragArea;
    engine::Vec2 backGrdSize{0.0f};
    float thumbBackGrdCoef = 0.0f;
    float thumbBackGrdPosShift = -1.0f;
    float posXlast = 0.0f;
    float fadeValueLast = -1.0f;
};

} // namespace pelluvia
