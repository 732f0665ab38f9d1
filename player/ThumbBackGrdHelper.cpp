/*
 * Keeps the answer star row of a background in step with the task shown. Init comes first, as
 * CreateThumbnailAnswerItem uses its size and task; the refresh methods then take the task as an
 * argument and pass over a row that does not exist.
 */
#include "player/ThumbBackGrdHelper.h"

#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "player/LessonScene.h"
#include "tasks/toolkit/AnswerItems.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void ThumbBackGrdHelper::Init(int taskIdx, engine::Vec2 backGrdSize)
{
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    _lesson = scene ? scene->lesson : nullptr;
    task = _lesson ? _lesson->GetTaskByIndex(taskIdx) : nullptr;
    dimensions = backGrdSize;
}

void ThumbBackGrdHelper::SetActiveAnswersObj(bool value)
{
    if (AnswerItems* row = answerItems.Get()) row->GetObject().SetActive(value);
}

void ThumbBackGrdHelper::CreateThumbnailAnswerItem()
{
    answerAreaHeight = dimensions.y * 0.02f;
    if (answerItems.Get()) return;
    // The row lies along the inside of the top edge: for a height of 1000 it is 25 high and
    // centred at 487.5, measured from the middle.
    AnswerItems* row = AnswerItems::CreateNewObj(
        &GetObject(), {dimensions.x, dimensions.y * 0.025f},
        {0.0f, dimensions.y / 2.0f - dimensions.y * 0.0125f, -PelluviaController::padding / 5.0f}, true);
    if (!row) return;
    answerItems = *row;
    if (task) row->SetAnswerCount(task->answerStarsCount, -1, false);
}

void ThumbBackGrdHelper::RefreshAnwrItemsSelected1(bool isDone, Task* t)
{
    // Another task may have another number of stars, so the row's count is set before the
    // selection. taskLast changes only when a row exists, so the count is still set if the row
    // comes later.
    if (t && t != taskLast)
        if (AnswerItems* row = answerItems.Get())
        {
            row->SetAnswerCount(t->answerStarsCount, -1, false);
            taskLast = t;
        }
    RefreshAnwrItemsSelected(isDone, t);
}

void ThumbBackGrdHelper::RefreshAnwrItemsSelected(bool isDone, Task* t)
{
    if (!t) return;
    itemSelectedCount = 0;
    const TaskResult* result = LessonResult::GetTaskResult(t);
    if (result && t->answerStarsCount > 0) itemSelectedCount = result->selectedThumbStarsCount;
    if (itemSelectedCount == itemSelectedCountPrev && !isDone) return;
    itemSelectedCountPrev = itemSelectedCount;
    if (AnswerItems* row = answerItems.Get())
        row->SetAnswerSelected(itemSelectedCount, t->minAnswerCount, isDone);
}

void ThumbBackGrdHelper::SetAnswerCorrect(int correctAnswerCount)
{
    if (AnswerItems* row = answerItems.Get()) row->SetAnswerSelected(correctAnswerCount, -1, true);
}

} // namespace pelluvia
