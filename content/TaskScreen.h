#pragma once

#include "app/PelluviaBehaviour.h"
#include "content/TaskResult.h"

namespace pelluvia
{

class Task;

// What the lesson, its results and the encouragement read and drive of a running task
// screen; the base of every task screen (TaskScript) derives from it. The lesson keeps a
// handle to the one running (Lesson::SetCurrentTaskScript).
class TaskScreen : public PelluviaBehaviour
{
public:
    // The task model shown; null before the screen got it. Not owned (the lesson owns it).
    Task* currentTask = nullptr;
    // Answers the child selected.
    int selectedAnswCount = 0;
    // Share of the task completed in percent (colouring tasks).
    int completionInPercent = 0;
    TaskResult::Status currStatus = TaskResult::Status::Opened;
    // Every answer of the running task is correct.
    bool isCorrectAllAnswers = false;

    // Builds the task type's result and stores it through LessonResult::AddTaskResult; the
    // task screens fill it in.
    virtual void SaveResult() {}
    // Stops the screen's watchdog, routines, voice-overs and hand demonstration.
    virtual void StopTask() {}
};

} // namespace pelluvia
