/*
 * Handles a press of the back key by letting the topmost open layer take it, and goes through the
 * page history only when no layer does. DoBack checks loading indicator, dialogs, mini-game and
 * achievements table in that order, then either leaves the app or pops one entry from
 * BackController and opens the matching page. Reaching home arms `isNextExit`, which turns a later
 * press into an exit.
 */
#include "shell/BackKey.h"

#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "content/Lesson.h"
#include "games/minigame/MCtrl.h"
#include "player/LessonNavigation.h"
#include "player/LessonScene.h"
#include "scores/AchievementsHandler.h"
#include "shell/Main.h"
#include "tasks/framework/TaskScript.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/InputDialog.h"

#include <string>

namespace pelluvia
{

// The names are string literals, so the returned view stays valid. A value outside the enumeration
// falls through the switch and also yields "None".
std::string_view BackKey::SceneTypeName(BackController::SceneType type)
{
    using T = BackController::SceneType;
    switch (type)
    {
    case T::None:
        return "None";
    case T::Home:
        return "Home";
    case T::About:
        return "About";
    case T::HowToPlay:
        return "HowToPlay";
    case T::Info:
        return "Info";
    case T::TextStory:
        return "TextStory";
    case T::Settings:
        return "Settings";
    case T::DevSettings:
        return "DevSettings";
    case T::Language:
        return "Language";
    case T::Lesson:
        return "Lesson";
    case T::LessonInfo:
        return "LessonInfo";
    case T::LessonResult:
        return "LessonResult";
    case T::UserInfo:
        return "UserInfo";
    case T::Music:
        return "Music";
    case T::Rate:
        return "Rate";
    case T::Share:
        return "Share";
    case T::Paper:
        return "Paper";
    case T::Dummy:
        return "Dummy";
    case T::Avatars:
        return "Avatars";
    case T::Chat:
        return "Chat";
    }
    return "None";
}

void BackKey::DoBack()
{
    using T = BackController::SceneType;
    // Returns before any state is touched, so a press during loading is dropped and not
    // remembered.
    if (PelluviaController::IsLoadingIndicatorActive()) return;
    BackController::isBackPrevent = true;
    // Each layer returns once it has handled the press, so one press closes one layer and the
    // history stays untouched.
    if (DialogM::isShown())
    {
        DialogM::Destroy();
        return;
    }
    if (InputDialog::isInstance())
    {
        InputDialog::Instance()->HideAndDestroy(0.3f);
        return;
    }
    // The mini-game has its own exit menu: the back key waits until its root is gone.
    if (Korvel2d::MCtrl::state.miniGameObj.Get()) return;
    if (AchievementsHandler* achievements = PelluviaController::achievementHandler.Get();
        achievements && achievements->IsShown())
    {
        achievements->HideAndDestroyAchievementsTable();
        return;
    }
    if (BackController::isNextExit)
    {
        // Cuts the history down to a single Home entry before the exit call, so that is what
        // remains if the process lives on. The -1 ids mean no lesson and no task.
        BackController::Clear();
        BackController::Push(T::Home, -1, -1);
        PlatformAPIs::ExitFromApp(false);
        Dbg::Log("BackController --- Pop  Quit!!!");
        return;
    }

    const BackController::SceneProp entry = BackController::Pop();
    Dbg::Log("BackController --- Pop  type = " + std::string(SceneTypeName(entry.type)) +
             "   isNextExit = " + (BackController::isNextExit ? "True" : "False"));
    LessonScene* scene = PelluviaController::_LessonScene.Get();
    // Borrowed from the scene, and null when there is no scene or no lesson. `sameLesson` can be
    // true only if both exist, so the cases below use `scene` and `lesson` under it without
    // another test.
    Lesson* lesson = scene && scene->lesson ? scene->lesson.get() : nullptr;
    const bool sameLesson = lesson && lesson->number == entry.lessonId;
    // Captures the local entry by reference, which is fine as it runs only within this call.
    // Without a Main instance it does nothing.
    const auto restartLesson = [&entry]
    {
        if (Main* main = Main::GetInstance()) main->StartSpecificLesson(entry.lessonId, entry.taskId, true);
    };
    switch (entry.type)
    {
    case T::None:
    case T::Home:
    {
        const std::string current = AppRoot::LastActiveScene();
        auto* task = lesson ? dynamic_cast<TaskScript*>(lesson->CurrentTaskScript()) : nullptr;
        // In these two scenes with a lesson loaded, the current task is told to exit and home is
        // not loaded from here.
        if (lesson && (current == "MusicScene" || current == "StoryScene"))
        {
            if (task) task->OnExitTask();
        }
        else
        {
            PelluviaController::LoadHome(false);
        }
        // Set on both paths: after going back from settings to home, the next press with no layer
        // open leaves the app.
        BackController::isNextExit = true;
        break;
    }
    case T::About:
        PelluviaController::LoadAbout();
        break;
    case T::HowToPlay:
        PelluviaController::LoadHowToPlay();
        break;
    case T::Settings:
        PelluviaController::LoadSettings(false);
        break;
    case T::Lesson:
        // An entry for lesson 12, task 4 jumps straight to that task only while lesson 12 is still
        // loaded; the task number is first turned into an index. Otherwise the press leads home.
        if (sameLesson && LessonNavigation::IsInstance() && entry.taskId >= 0)
            LessonNavigation::Instance().GoToTask(lesson->GetIndexByTaskNum(entry.taskId), true, true,
                                                  TransitionMode::None, true);
        else
            PelluviaController::LoadHome(false);
        break;
    case T::LessonInfo:
        if (sameLesson)
            scene->ShowLessonInfo(TransitionMode::None);
        else
            restartLesson();
        break;
    // With the lesson still loaded, its result page leads home; for another lesson, the recorded
    // one is started again.
    case T::LessonResult:
        if (sameLesson)
            PelluviaController::LoadHome(false);
        else
            restartLesson();
        break;
    // The entry is used up without loading a page.
    case T::UserInfo:
        break;
    // Takes the remaining types, such as Music or Chat, home without arming the exit here.
    default:
        PelluviaController::LoadHome(false);
        break;
    }
}

} // namespace pelluvia
