#include "content/TaskAnimatedStoryBehaviour.h"

#include "content/tasks/TaskAnimatedStory.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskAnimatedStoryBehaviour::ScreenFor(const TaskAnimatedStory& t)
{
    switch (t.view)
    {
    case TaskAnimatedStory::View::AnimStory:
        return ScreenChoice::WithScreen("TaskAnimatedStoryScript", "TaskAnimatedStory");
    case TaskAnimatedStory::View::ShareScene:
        return ScreenChoice::WithScreen("ShareScreen", "TaskAnimatedStory");
    case TaskAnimatedStory::View::RateScene:
        return ScreenChoice::WithScreen("RateScreen", "TaskAnimatedStory");
    case TaskAnimatedStory::View::WelcomeScene:
        return ScreenChoice::WithScreen("WelcomeScene", "TaskAnimatedStory");
    case TaskAnimatedStory::View::NotifyScene:
        return ScreenChoice::WithScreen("NotifyScene", "TaskAnimatedStory");
    case TaskAnimatedStory::View::PaperScene:
        return ScreenChoice::WithScreen("PaperScene", "TaskAnimatedStory");
    case TaskAnimatedStory::View::LabScene:
        return ScreenChoice::WithScreen("LabScene", "TaskAnimatedStory");
    case TaskAnimatedStory::View::TaskMap:
        return ScreenChoice::WithScreen("TaskMapScript", "TaskMap");
    case TaskAnimatedStory::View::EncourageScene:
    case TaskAnimatedStory::View::AchievementsScene:
    case TaskAnimatedStory::View::TvkDonateScene:
        // Data of system lessons (read by other screens), never shown as a task of their own.
        break;
    }
    return ScreenChoice::ErrorScreen();
}

} // namespace pelluvia
