#include "player/LessonScene.h"

#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"

namespace pelluvia
{

TaskScreen* LessonScene::GetCurrentTaskScript() const
{
    return lesson ? lesson->CurrentTaskScript() : nullptr;
}

int LessonScene::DoneTasksCount(int& allCount) const
{
    allCount = 0;
    int done = 0;
    if (!lesson || !lesson->tasks) return 0;
    // The tasks that show a star stand for the navigation's thumbnail list.
    for (const auto& task : *lesson->tasks)
    {
        if (!task || !task->HasStar()) continue;
        ++allCount;
        if (!task->HasResult()) continue;
        const TaskResult* result = LessonResult::GetTaskResult(task.get());
        if (result && result->IsDone()) ++done;
    }
    return done;
}

} // namespace pelluvia
