#pragma once

#include "app/PelluviaController.h"
#include "content/TaskResult.h"

namespace pelluvia
{

class Task;

// The base of every task screen. Only the style switch the navigation choice sets is here;
// the task lifecycle comes with the task-framework work.
class TaskScript : public PelluviaController
{
public:
    static inline bool newDoneButtonStyle = false;

    // ---- what the lesson results use of a running screen ----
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
