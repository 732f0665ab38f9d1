/*
 * Keeps one process-wide list, newest entry at the front, in a function-local static that the
 * public flags refer into. Push asks lessonKindQuery about the lesson, decides what to store and
 * sets isNextExit. Pop and Clear change only the list.
 */
#include "app/BackController.h"

namespace pelluvia
{
namespace
{

// Everything the back list keeps, with its values at start.
struct BackControllerState
{
    std::vector<BackController::SceneProp> scenesList;
    bool isNextExit = false;
    bool isBackPrevent = true;
};

BackControllerState& StateOfBackController()
{
    static BackControllerState state;
    return state;
}

} // namespace

// Bound to members of the static state. ResetForTests assigns into that same object, so these
// references stay valid.
bool& BackController::isNextExit = StateOfBackController().isNextExit;
bool& BackController::isBackPrevent = StateOfBackController().isBackPrevent;

void BackController::Push(SceneType st, int lessonId, int, std::vector<std::string>)
{
    auto& list = StateOfBackController().scenesList;
    int storedLesson = 0;
    int storedTask = 0;
    SceneType exitType = st;
    LessonKind kind = LessonKind::Unknown;
    if (lessonId >= 0) lessonKindQuery.Raise(lessonId, kind);
    if (kind != LessonKind::Unknown)
    {
        if (kind == LessonKind::System)
        {
            storedLesson = lessonId;
            // The entry still stores st; Dummy only keeps isNextExit false, even for Home.
            exitType = SceneType::Dummy;
        }
        if (st == SceneType::LessonInfo)
        {
            // A new info screen replaces an info entry on top instead of stacking: info 5 above
            // Home becomes info 6 above Home. A sole entry is kept.
            if (list.size() >= 2 && list.front().type == SceneType::LessonInfo) list.erase(list.begin());
            storedLesson = lessonId;
            storedTask = -1;
        }
        else if (st == SceneType::LessonResult)
        {
            storedLesson = lessonId;
            storedTask = -1;
        }
    }
    // Set before the duplicate check, so a repeated push also refreshes it.
    StateOfBackController().isNextExit = exitType == SceneType::Home;
    if (!list.empty() && list.front().type == st && list.front().taskId == storedTask &&
        list.front().lessonId == storedLesson)
        return;
    list.insert(list.begin(), SceneProp{st, storedLesson, storedTask, {}});
    if (list.size() > maxEntries) list.pop_back();
}

BackController::SceneProp BackController::Pop()
{
    auto& list = StateOfBackController().scenesList;
    if (list.size() < 2) return {};
    // The entry returned stays in the list as the newest: from Result, Lesson, Home this returns
    // Lesson and leaves Lesson, Home.
    list.erase(list.begin());
    return list.front();
}

void BackController::Clear()
{
    StateOfBackController().scenesList.clear();
}

bool BackController::isLastResultScene()
{
    const auto& list = StateOfBackController().scenesList;
    return list.size() >= 2 && list.front().type == SceneType::LessonResult;
}

const std::vector<BackController::SceneProp>& BackController::Entries()
{
    return StateOfBackController().scenesList;
}

void BackController::ResetForTests()
{
    StateOfBackController() = BackControllerState{};
    lessonKindQuery = engine::Signal<int, LessonKind&>{};
}

} // namespace pelluvia
