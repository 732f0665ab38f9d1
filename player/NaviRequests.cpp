/*
 * Puts each question to the navigation by raising a signal with a local answer passed by
 * reference, so a subscriber overwrites the default during Raise and the method returns whatever
 * is left.
 */
#include "player/NaviRequests.h"

#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "player/LessonScene.h"

namespace pelluvia
{

std::vector<int> NaviRequests::ThumbnailTasks()
{
    std::vector<int> tasks;
    thumbnailTasksAsked.Raise(tasks);
    // An empty list from a subscriber counts as no answer, so the lesson's starred tasks are used
    // then too.
    if (!tasks.empty()) return tasks;
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    if (!scene || !scene->lesson || !scene->lesson->tasks) return tasks;
    return Task::GetTaskHasStarIdxs(&*scene->lesson->tasks, scene->lesson->showCantReadHiddenTasks);
}

int NaviRequests::PrevRelevantTask(int taskIdx, bool isHasThumbnail)
{
    int answer = -1;
    prevRelevantTaskAsked.Raise(taskIdx, isHasThumbnail, answer);
    return answer;
}

int NaviRequests::NextRelevantTask(int taskIdx, bool isMovie)
{
    int answer = taskIdx;
    nextRelevantTaskAsked.Raise(taskIdx, isMovie, answer);
    return answer;
}

bool NaviRequests::AnyViewedTask()
{
    bool answer = false;
    anyViewedTaskAsked.Raise(answer);
    return answer;
}

} // namespace pelluvia
