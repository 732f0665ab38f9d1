#pragma once

#include "tasks/toolkit/DraggingHandler.h"

#include "engine/core/Signal.h"

#include <string>

namespace engine
{
class Object;
}

namespace pelluvia
{

class TaskScript;

// What the transition screen, the reward-and-done sequence and the task-done panel ask of the
// player pieces they are not linked with directly (the lesson scene, its navigation, the
// pull-down task panel, the lesson screens) and of the layers above (the star-fly effect of the
// shell, the report dialog): each request is an event its owner subscribes to when the player
// is wired, each question an event whose subscriber fills the answer in. With no subscriber a
// request does nothing and a question keeps its defaults (no pull-down panel). What the
// lesson scene and navigation ask of these pieces arrives through LessonPlayerEvents. The pull-down
// panel and the thumbnail strip raise their own events here for the transition screen.
// Subscriptions end with their owner. Main thread only.
class RewardSequenceEvents final
{
public:
    RewardSequenceEvents() = delete;

    // Where the pull-down task panel holds its star row: the panel's object and its height
    // (scene units); null without a panel. Whether it exists and is shown is asked through
    // LessonPlayerEvents::naviPanelAsked.
    struct NaviPanelPlace
    {
        engine::Object* panelObject = nullptr;
        float height = 0.0f;
    };

    // What the report dialog opens with (texts already translated).
    struct ReportRequest
    {
        engine::Vec2 size{0.0f};
        engine::Vec3 position{0.0f};
        std::string title;
        std::string okCaption;
        std::string cancelCaption;
        std::string placeholder;
        std::string reportType;
    };

    // ---- questions ----
    static inline engine::Signal<NaviPanelPlace&> naviPanelPlaceAsked;

    // ---- lesson scene and navigation ----
    // LessonScene.UpdateScoreAndPanels(taskScript, isAnimate, forceNotShow).
    static inline engine::Signal<TaskScript&, bool, bool> updateScoreAndPanelsRequested;
    // DisplayLessonScreen.ShowLessonScoreStars: the info or result screen takes its star row back.
    static inline engine::Signal<> showLessonScoreStarsRequested;

    // ---- pull-down task panel (building, input, hiding and the thumbnail flight go through
    // LessonPlayerEvents) ----
    // Slide in over seconds.
    static inline engine::Signal<float> naviPanelShowRequested;
    // NaviPanel.SetDoneEffect(value): the done stamp.
    static inline engine::Signal<bool> naviPanelDoneEffectRequested;
    // NaviPanel.OnSelectThumbnailItem(taskIdx, thumbIdx).
    static inline engine::Signal<int, int> naviPanelThumbnailSelectRequested;
    // NaviPanel.ThumbnailSetByTaskIdx(taskIdx, withSound).
    static inline engine::Signal<int, bool> naviPanelThumbnailSetRequested;
    static inline engine::Signal<> naviPanelDestroyRequested;
    // Raised by the pull-down panel on each change of its slide state (new style).
    static inline engine::Signal<DraggingHandler::StateOfShow> naviPanelStateChanged;
    // Raised by the lesson scene's thumbnail strip when a card is chosen (task index, card index).
    static inline engine::Signal<int, int> thumbnailSelected;

    // ---- layers above ----
    // The task's stars fly from under `parent` to the star counter (the player's wiring answers
    // with TaskScript::EffectStarsFly).
    static inline engine::Signal<TaskScript&, engine::Object*> starsFlyRequested;
    // The report dialog opens (ReportDialog.Instance.CreateObj); it sends the report itself.
    static inline engine::Signal<const ReportRequest&> reportDialogRequested;
};

} // namespace pelluvia
