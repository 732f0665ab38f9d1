/*
 * Subscribes four handlers that pass events on to the toolkit and the score panel. The handlers
 * capture nothing and work through static members and their arguments, so `owner` serves only to
 * bound the subscriptions.
 */
#include "tasks/toolkit/ToolkitWiring.h"

#include "app/PelluviaController.h"
#include "content/TaskBehaviour.h"
#include "content/tasks/Task.h"
#include "scores/ScorePanel.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tasks/toolkit/SpineTask.h"

namespace pelluvia
{

void ToolkitWiring::Connect(const engine::Instance& owner)
{
    TaskBehaviour::backgroundWanted.Subscribe(
        owner,
        [](const Task& task, engine::Vec3 screenPosition)
        {
            // A task without an image changes nothing here; an existing background goes only
            // through backgroundNotWanted below.
            if (!task.backgroundImage) return;
            // Only an animated story with a background already present stops here; any other task
            // with an image runs InitWithTask again, even over an existing background.
            if (task.isAnimatedStory && BackgroundImageScript::isGameObject()) return;
            BackgroundImageScript::Instance().InitWithTask(*task.backgroundImage, screenPosition, nullptr,
                                                           false);
        });
    TaskBehaviour::backgroundNotWanted.Subscribe(owner,
                                                 []
                                                 {
                                                     if (BackgroundImageScript::isGameObject())
                                                         BackgroundImageScript::DestroyGO();
                                                 });
    // One handler sets both flags from the same value, so panel and done button cannot end up with
    // different styles.
    PelluviaController::navigationStyleChosen.Subscribe(owner,
                                                        [](bool isNew)
                                                        {
                                                            ScorePanel::isTopBar = isNew;
                                                            TaskScript::newDoneButtonStyle = isNew;
                                                        });
    // The skeleton is built for the counter passed with the event; the call's result is not kept.
    ScorePanel::skeletonWanted.Subscribe(
        owner, [](std::string_view path, engine::Object& counter)
        { SpineTask::CreateSkeletonObjFromLocal(path, counter, 1.0f, 0.0f, ""); });
}

} // namespace pelluvia
